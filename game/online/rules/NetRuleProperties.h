#pragma once
// The rule mediator's property list.
class sNetRuleMediator;
class ZePropertyList;

void registerRuleProperties(sNetRuleMediator& rules, ZePropertyList& list);
