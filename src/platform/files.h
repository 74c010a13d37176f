// DOS file services on a Unix file system: the one include for names, text and byte files, replacement, work files.
#pragma once

#include "platform/files/byte_file.h"
#include "platform/files/dos_names.h"
#include "platform/files/errors.h"
#include "platform/files/file_lock.h"
#include "platform/files/held_file.h"
#include "platform/files/replacement.h"
#include "platform/files/system_calls.h"
#include "platform/files/text_file.h"
#include "platform/files/work_files.h"
