/*
 * Defines and registers three brains whose records form a chain: 7100 under cThinkOm86xx, 7101
 * under 7100 and 7105 under 7101. Each record holds its parent's address, so the chain must match
 * the inheritance in the header.
 */
#include "cThinkOm7100.h"

constinit ZeClassRecord<cThinkOm7100> cThinkOm7100::sClassRecord{
    "cThinkOm7100", &cThinkOm86xx::sClassRecord, ZeHeapSlot::Unit, 0x1B067100, 0, 32};
constinit ZeClassRecord<cThinkOm7101> cThinkOm7101::sClassRecord{
    "cThinkOm7101", &cThinkOm7100::sClassRecord, ZeHeapSlot::Unit, 0x1B067101, 0, 32};
constinit ZeClassRecord<cThinkOm7105> cThinkOm7105::sClassRecord{
    "cThinkOm7105", &cThinkOm7101::sClassRecord, ZeHeapSlot::Unit, 0x1B067105, 0, 32};
static const ZeClassRegistration sThinkOm7100Registration{cThinkOm7100::sClassRecord};
static const ZeClassRegistration sThinkOm7101Registration{cThinkOm7101::sClassRecord};
static const ZeClassRegistration sThinkOm7105Registration{cThinkOm7105::sClassRecord};
