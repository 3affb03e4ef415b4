/*
 * Opens a container file into the catalogue. ReadContainer takes a shared lock and checks the
 * header. It copies the compressed index block into a scratch file, inflates and CRC-checks it
 * into a second scratch file, parses that with pugixml and builds the tree. The steps run in a
 * fixed order, and the first failure returns its OpenResult with the old catalogue already
 * discarded. On success the open handle is kept as container.Source, and a half-finished save is
 * completed if an exclusive lock can be had. LoadContainer wraps ReadContainer for FileNameTmp
 * with status and log reports.
 */
#include "container/OpenContainer.h"

#include "container/CompressedIndex.h"
#include "container/SaveContainer.h"
#include "format/IndexDocument.h"
#include "format/Iso8601.h"
#include "format/Layout.h"
#include "model/ReadOnlyLock.h"
#include "support/FileLock.h"
#include "support/FileUtil.h"
#include "support/HeldFile.h"
#include "support/ScratchFile.h"

#include <algorithm>
#include <pugixml.hpp>
#include <strings.h>

namespace pyxa {

namespace fs = std::filesystem;

namespace {

// Copies the compressed index out of the container into the scratch file.
OpenResult CopyCompressedIndex(const THeldFile& source, const fs::path& scratch, uint32_t& indexCrc)
{
    // Reads through the handle that ReadContainer opened under its lock, not through a fresh open
    // by name.
    TFileReader file(source.Handle());
    int64_t indexOffset = 0;
    switch (ReadContainerHeader(file, indexOffset)) {
    case THeaderCheck::BadSignature: return OpenResult::MainSignatureError;
    case THeaderCheck::BadIndexOffset: return OpenResult::IndexSignatureError;
    case THeaderCheck::Ok: break;
    }
    // An index offset the reader cannot seek to is reported like a bad index offset.
    if (!file.Seek(indexOffset))
        return OpenResult::IndexSignatureError;
    TFileStream compressed;
    if (!compressed.Open(scratch, TFileMode::CreatePrivate))
        return OpenResult::CannotCreateTemporary;
    TIndexBlockHeader header;
    if (!ReadSignature(file, TBlockKind::Index) || !ReadIndexBlockHeader(file, header))
        return OpenResult::IndexSignatureError;
    // A length beyond the end of the file copies what is there; decompression and the CRC judge it.
    const int64_t available = std::max<int64_t>(0, file.Size() - file.Position());
    const int64_t length = std::min<int64_t>(header.CompressedLength, available);
    // A negative copy count signals a read or write failure; a failed close is treated the same
    // way, since the scratch file may be incomplete.
    if (file.CopyTo(compressed, length) < 0 || !compressed.Close())
        return OpenResult::CannotDecompress;
    indexCrc = header.IndexCrc;
    return OpenResult::Ok;
}

OpenResult LoadIndexDocument(const fs::path& documentFile, pugi::xml_document& document)
{
    const pugi::xml_parse_result parsed = document.load_file(documentFile.c_str(), pugi::parse_default);
    // A parse that succeeds but yields no root element is rejected as well.
    if (!parsed || !document.document_element())
        return OpenResult::CannotReadXml;
    return OpenResult::Ok;
}

void ReadRootAttributes(TContainer& container, const pugi::xml_node& root)
{
    const pugi::xml_attribute date = root.attribute("Date");
    // Without a Date attribute, LastSaved stays at the default TDateTimeZ.
    container.LastSaved = date ? IsoToDateTimeZ(date.value()) : TDateTimeZ {};
    // A locked container is locked through the same path as the user's command.
    const pugi::xml_attribute locked = root.attribute("Locked");
    // The comparison ignores case, so "TRUE" locks the container while "1" does not.
    if (locked && strcasecmp(locked.value(), "true") == 0)
        ApplyReadOnlyLock(container, true);
}

// A save that was stopped half way is finished now, when no other program holds the file.
void FinishStoppedSaveWhenFree(TContainer& container)
{
    TFileLock lock;
    // With NoWait, a file that another program holds is left as it is, and the open still
    // succeeds.
    if (lock.Acquire(container.FileName(), TLockKind::Exclusive, TLockWait::NoWait) == TLockResult::Ok)
        FinishStoppedSave(container);
}

}  // namespace

OpenResult ReadContainer(TContainer& container, const fs::path& fileName)
{
    // The old catalogue is discarded before any check, so every failure below leaves it closed.
    container.CloseCatalogue(true);
    container.LastSaved = TDateTimeZ {};
    if (!FileExists(fileName))
        return OpenResult::FileNotFound;

    // No save of another program may change the file while its index is read.
    TFileLock lock;
    // With NoWait, a file that another program is writing fails at once with InUse instead of
    // blocking.
    switch (lock.Acquire(fileName, TLockKind::Shared, TLockWait::NoWait)) {
    case TLockResult::InUse: return OpenResult::InUse;
    case TLockResult::CannotOpen: return OpenResult::CannotOpenFile;
    case TLockResult::Ok: break;
    }
    THeldFile source;
    if (!source.Open(fileName))
        return OpenResult::CannotOpenFile;
    TScratchFile compressed(container.NewTempFileName());
    uint32_t indexCrc = 0;
    if (const OpenResult copied = CopyCompressedIndex(source, compressed.Path(), indexCrc); copied != OpenResult::Ok)
        return copied;

    TScratchFile documentFile(container.NewTempFileName());
    if (const OpenResult inflated = InflateIndexDocument(compressed.Path(), documentFile.Path(), indexCrc);
        inflated != OpenResult::Ok)
        return inflated;
    // The compressed copy is no longer needed once inflated, so it is deleted before parsing.
    DeleteFileIfExists(compressed.Path());

    pugi::xml_document document;
    if (const OpenResult loaded = LoadIndexDocument(documentFile.Path(), document); loaded != OpenResult::Ok)
        return loaded;
    // Root attributes are read before the tree is built, so a Locked container is locked when
    // ReadIndexTree runs.
    ReadRootAttributes(container, document.document_element());
    ReadIndexTree(document, container.Tree);

    container.Host.SetStatusText("Last saved: " + DateTimeZToText(container.LastSaved));
    container.SetModified(false, false);
    // The name is stored absolute and normalised, the same form AskTarget produces, so the
    // FileNameTmp == FileName comparison in SaveContainer matches for the same file.
    container.SetFileName(fs::absolute(fileName).lexically_normal());
    // The held handle moves into container.Source; its Stamp is what a later save compares against
    // the file on disk.
    container.Source.TakeFrom(source);
    FinishStoppedSaveWhenFree(container);
    return OpenResult::Ok;
}

OpenResult LoadContainer(TContainer& container)
{
    THost& host = container.Host;
    host.SetStatusText("Loading XML index, please wait...");
    host.Display("Loading XML index", "", liInformation, false, false);
    host.ProcessMessages();
    const OpenResult result = ReadContainer(container, container.FileNameTmp);
    // FileNameTmp is cleared whatever the result.
    container.FileNameTmp.clear();
    if (result == OpenResult::Ok) {
        host.Display(ResultMessage(result), "", liSuccess, false, false);
    } else {
        host.Display(ResultMessage(result), "Loading index", liError, false, true);
        host.SetStatusText("");
    }
    return result;
}

}  // namespace pyxa
