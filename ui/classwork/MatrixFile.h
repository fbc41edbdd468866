#pragma once

#include "platform/core/TextBlock.h"
#include "ui/classwork/VariantInput.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// A matrix file: one row a line and the cells at tabs, in UTF-8, which is what «Сохранить»
// writes and Ctrl+C copies. A file named *.tsv (in any case) is read at its tabs alone, so every
// text comes back as it was written; any other file is read as a paste is (at tabs, or at ";" or
// runs of spaces in a row without tabs), and also at "," in a row without tabs or ";". CR LF line
// ends read as LF, and a UTF-8 byte order mark at the start is skipped. The texts are kept as they
// are: «Решить» reports a bad one.

inline constexpr std::size_t LargestMatrixFile = 1024 * 1024; // bytes
inline constexpr std::size_t MostMatrixCells = 9;             // columns, and rows

// The rows of the matrix in File's bytes, or why it cannot be opened, in Russian (the window's
// language) or in English (the command line's outside a Russian locale): the file is not text,
// or is empty, or the matrix has more than MostMatrixCells columns or rows. Rows shorter than
// the longest one are padded with empty texts. TabsOnly reads at tabs alone.
std::variant<TTextBlock, std::string> MatrixFromBytes(std::string_view Bytes, bool TabsOnly,
                                                      TLanguage Language = TLanguage::Russian);

// The same for the file at Path (a local path in the system's encoding), which also cannot be
// opened when it is larger than LargestMatrixFile or cannot be read.
std::variant<TTextBlock, std::string> ReadMatrixFile(const std::string &Path,
                                                     TLanguage Language = TLanguage::Russian);

// What a box says for a file that is not opened: the file's name, then the reason.
std::string NotOpenedText(const std::string &Name, const std::string &Reason,
                          TLanguage Language = TLanguage::Russian);

// Why a matrix file of Bytes bytes is not saved, if it is not: a file larger than
// LargestMatrixFile would not open again.
std::optional<std::string> WhyNotSaved(std::size_t Bytes);

// What a box says for a file that is not saved: the file's name, then the reason.
std::string NotSavedText(const std::string &Name, const std::string &Reason);

// Whether a file of this name is read at its tabs alone.
bool ReadAtTabsOnly(std::string_view Path);
