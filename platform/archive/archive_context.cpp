/*
 * Resets an archive context to zero bytes and copies a parsed header's fields into it. The code
 * page is also turned into a character-set code, once, here.
 */
#include "platform/archive/internal/archive_context.h"

#include "platform/archive/archive_format.h"
#include "platform/core/kit_core.h"

int ClearArchiveContext(ArchiveContext* context) {
    // Every field becomes zero, pointers included; the 0 return is the only result.
    FillBytes(context, 0, sizeof(*context));
    return 0;
}

void SetArchiveContextHeader(ArchiveContext* context, const ArchiveHeader& header) {
    context->magic = header.magic;
    context->version = header.version;
    context->tableSize = header.tableSize;
    context->dataStart = header.dataStart;
    context->tableOffset = header.tableOffset;
    context->fileTableOffset = header.fileTableOffset;
    context->directoryTableOffset = header.directoryTableOffset;
    context->codePage = header.codePage;
    // Derived here so later name handling reads the stored code rather than mapping the code page
    // again.
    context->charSetCode = ArchiveCharSetFromCodePage(header.codePage);
}
