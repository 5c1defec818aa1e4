// The shared utility library: small free functions every module uses. They keep no state
// and take no locks; each works on its caller's strings and buffers.
#pragma once
#include "engine/core/util/AnsiText.h"
#include "engine/core/util/CodePages.h"
#include "engine/core/util/EngineText.h"
#include "engine/core/util/FileAppend.h"
#include "engine/core/util/LengthUnits.h"
#include "engine/core/util/MemoryBlocks.h"
#include "engine/core/util/Messages.h"
#include "platform/text/Numbers.h"
#include "platform/file/Paths.h"
#include "engine/core/util/Rects.h"
#include "platform/text/Tokens.h"
#include "platform/text/WideStrings.h"
#include "engine/core/util/WideText.h"
