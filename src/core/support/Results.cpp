/*
 * Turns the result codes of the container, item and encryption routines into the user-facing text
 * and event-log image of each outcome. Each ResultMessage overload is a switch over one result
 * enum, with a fallback for values that name no enumerator. Each ResultIcon overload separates the
 * password and encryption failures from all other codes. The image values liPassword and liError
 * are declared outside this file. Nothing here keeps state, so the functions may be called in any
 * order and from any thread.
 */
#include "support/Results.h"

#include "support/Host.h"

namespace pyxa {

// Every enumerator has its own case and there is no default, so a compiler that checks switches
// over enums can flag an enumerator added without a text.
std::string ResultMessage(OpenResult code)
{
    switch (code) {
    // Unlike most of the other result kinds, success here has a text of its own.
    case OpenResult::Ok: return "Operation completed";
    case OpenResult::FileNotFound: return "File not found";
    case OpenResult::CannotOpenFile: return "Cannot open file";
    case OpenResult::CannotCreateTemporary: return "Cannot create temporary file";
    case OpenResult::CannotDecompress: return "Cannot decompress file";
    case OpenResult::CrcError: return "CRC error";
    case OpenResult::CannotReadXml: return "Cannot read XML data";
    case OpenResult::MainSignatureError: return "Main signature error";
    case OpenResult::IndexSignatureError: return "Index signature error";
    case OpenResult::InUse: return "The Pyxa file is in use by another program";
    }
    // Only an int cast to OpenResult that matches no enumerator gets here, e.g.
    // static_cast<OpenResult>(-10).
    return "Unknown error";
}

std::string ResultMessage(SaveResult code)
{
    switch (code) {
    // The success text ends with a period; the other texts in this file have none.
    case SaveResult::Ok: return "File saved.";
    case SaveResult::NoTarget: return "";
    // CannotCreateContainer (-2) and CannotCreateItemTemporary (-4) give the same text, so the
    // message alone does not tell them apart; the code does.
    case SaveResult::CannotCreateContainer: return "Cannot create temporary file";
    case SaveResult::CannotOpenContainer: return "Cannot open Pyxa file";
    case SaveResult::CannotCreateItemTemporary: return "Cannot create temporary file";
    case SaveResult::CannotOpenItemTemporary: return "Cannot open temporary file";
    case SaveResult::CannotReadIndexTemporary: return "Cannot read temporary file";
    case SaveResult::CannotCompressIndex: return "Cannot compress file";
    case SaveResult::MainSignatureError: return "Main signature error";
    case SaveResult::ContainerMissing: return "Pyxa file not found";
    case SaveResult::CannotWriteContainer: return "Cannot write Pyxa file";
    case SaveResult::ContainerInUse: return "The Pyxa file is in use by another program";
    case SaveResult::ContainerChanged: return "The Pyxa file was changed by another program since it was opened";
    }
    // SaveResult has no -7, so static_cast<SaveResult>(-7) gets this text, as does any value below
    // -13.
    return "Unknown error";
}

std::string ResultMessage(TestResult code)
{
    switch (code) {
    // Success gives an empty text here, unlike OpenResult and SaveResult.
    case TestResult::Ok: return "";
    case TestResult::FileNotFound: return "Pyxa file not found";
    case TestResult::CannotOpenFile: return "Cannot open Pyxa file";
    case TestResult::StructureError: return "File structure error";
    }
    return "Unknown error";
}

std::string ResultMessage(PackResult code)
{
    switch (code) {
    case PackResult::Ok: return "";
    case PackResult::InputNotFound: return "Input file not found";
    case PackResult::InvalidItem: return "Invalid item";
    case PackResult::CannotOpenInput: return "Cannot open input file";
    case PackResult::CannotCreateTemporary: return "Cannot create temporary file";
    case PackResult::CannotCompress: return "Cannot compress file";
    case PackResult::CannotEncrypt: return "Cannot encrypt file";
    }
    return "Unknown error";
}

std::string ResultMessage(UnpackResult code)
{
    switch (code) {
    case UnpackResult::Ok: return "";
    case UnpackResult::ContainerNotFound: return "Pyxa file not found";
    case UnpackResult::NotAddedYet: return "File not added yet";
    case UnpackResult::CannotOpenContainer: return "Cannot open Pyxa file";
    case UnpackResult::CannotCreateTemporary: return "Cannot create temporary file";
    case UnpackResult::SignatureError: return "File signature error";
    // The "(in compressed file)" suffix is what sets this text apart from CrcError's below.
    case UnpackResult::PackedCrcError: return "CRC error (in compressed file)";
    case UnpackResult::TemporaryNotFound: return "Temporary file not found";
    case UnpackResult::CannotDecompress: return "Cannot decompress file";
    case UnpackResult::CannotDecrypt: return "Cannot decrypt file";
    case UnpackResult::CannotSaveOutput: return "Cannot save output file";
    case UnpackResult::CrcError: return "CRC error";
    case UnpackResult::InvalidPassword: return "Invalid password";
    }
    return "Unknown error";
}

std::string ResultMessage(EncryptItemResult code)
{
    switch (code) {
    // Both Ok and AlreadyEncrypted give an empty text.
    case EncryptItemResult::Ok: return "";
    case EncryptItemResult::InvalidItem: return "Invalid item";
    case EncryptItemResult::AlreadyEncrypted: return "";
    case EncryptItemResult::ContainerNotFound: return "Pyxa file not found";
    case EncryptItemResult::CannotOpenContainer: return "Cannot open Pyxa file";
    case EncryptItemResult::CannotCreateTemporary: return "Cannot create temporary file";
    case EncryptItemResult::SignatureError: return "File signature error";
    case EncryptItemResult::PackedCrcError: return "CRC error (in compressed file)";
    case EncryptItemResult::TemporaryNotFound: return "Temporary file not found";
    // The wording differs from PackResult::CannotEncrypt's "Cannot encrypt file".
    case EncryptItemResult::CannotEncrypt: return "Error encrypting file";
    }
    // The enum has no -4, so static_cast<EncryptItemResult>(-4) gets "Unknown error".
    return "Unknown error";
}

std::string ResultMessage(DecryptItemResult code)
{
    switch (code) {
    case DecryptItemResult::Ok: return "";
    case DecryptItemResult::InvalidItem: return "Invalid item";
    // NotEncrypted, like Ok, gives an empty text.
    case DecryptItemResult::NotEncrypted: return "";
    case DecryptItemResult::ContainerNotFound: return "Pyxa file not found";
    case DecryptItemResult::CannotOpenContainer: return "Cannot open Pyxa file";
    case DecryptItemResult::CannotCreateTemporary: return "Cannot create temporary file";
    case DecryptItemResult::SignatureError: return "File signature error";
    case DecryptItemResult::PackedCrcError: return "CRC error (in compressed file)";
    case DecryptItemResult::TemporaryNotFound: return "Temporary file not found";
    case DecryptItemResult::CannotDecrypt: return "Cannot decrypt file";
    case DecryptItemResult::InvalidPassword: return "Invalid password";
    case DecryptItemResult::CannotDecompress: return "Cannot decompress file";
    }
    // As with EncryptItemResult, -4 names no enumerator and gets this text.
    return "Unknown error";
}

int ResultIcon(PackResult code)
{
    // Ok also yields liError, because only CannotEncrypt is tested. OpenResult, SaveResult and
    // TestResult have no ResultIcon overload.
    return code == PackResult::CannotEncrypt ? liPassword : liError;
}

int ResultIcon(UnpackResult code)
{
    // A failed decryption and a wrong password both get the password image; every other code gets
    // liError.
    return code == UnpackResult::CannotDecrypt || code == UnpackResult::InvalidPassword ? liPassword : liError;
}

int ResultIcon(EncryptItemResult code)
{
    return code == EncryptItemResult::CannotEncrypt ? liPassword : liError;
}

int ResultIcon(DecryptItemResult code)
{
    return code == DecryptItemResult::CannotDecrypt || code == DecryptItemResult::InvalidPassword ? liPassword
                                                                                                  : liError;
}

}  // namespace pyxa
