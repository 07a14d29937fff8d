#include "cChapter0E.h"

ZE_CLASS_DEFINE(cChapter0E, cChapterBase, Area)
