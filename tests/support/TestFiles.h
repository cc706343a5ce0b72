#pragma once
// Files, report targets and paths for the engine's tests.

#include <cstdint>
#include <string>
#include <vector>

#include "ReportTargets.h"

using Bytes = std::vector<unsigned char>;

// Deterministic bytes that differ from piece to piece, so a piece out of place shows.
Bytes PatternBytes(std::size_t count, std::uint32_t seed = 1);

void WriteHostFile(const std::string& hostPath, const Bytes& content);
Bytes ReadHostFile(const std::string& hostPath);
bool HostFileExists(const std::string& hostPath);
// Makes a file of that length without writing its bytes (a sparse file: zeros).
void MakeSparseFile(const std::string& hostPath, std::int64_t length);
// Clears every write bit: the file system's read-only attribute in this program's terms.
void MakeReadOnly(const std::string& hostPath);

// The engine's Windows-form name of a host path (through the file layer's mapping).
std::string WindowsPath(const std::string& hostPath);

// A status label that keeps every text it was given.
class RecordingLabel : public StatusLabel {
public:
    void SetText(const std::string& text) override { texts.push_back(text); }
    std::string Text() const { return texts.empty() ? std::string() : texts.back(); }
    std::vector<std::string> texts;
};

struct ShownBox {
    std::string prompt;
    MsgBoxStyle style;
    std::string title;
    std::string reason;  // of a failure box: why, on a line of its own
};

// Message boxes that are recorded and answered with a fixed answer.
class RecordingMessageBoxes : public MessageBoxService {
public:
    MsgBoxAnswer MsgBox(const std::string& prompt, MsgBoxStyle style, const std::string& title) override
    {
        shown.push_back({prompt, style, title, ""});
        return MsgBoxAnswer::Ok;
    }
    void FailureBox(const std::string& prompt, const std::string& title, const std::string& reason) override
    {
        shown.push_back({prompt, MsgBoxStyle::Exclamation, title, reason});
    }
    std::vector<ShownBox> shown;
};
