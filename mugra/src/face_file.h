// The face composer's face vector and face file: reading, writing and the flag that sends the text.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace mugra {

// The parts a composed face is made of, in the vector's order (elements 1..12), with the number of
// pictures of each (entry 0, no part, included), and the number of ready-made faces.
constexpr int kLayers = 12;
struct LayerInfo {
    const char* name;
    int entries;
};
extern const std::array<LayerInfo, kLayers> kLayerInfo;
constexpr int kReadyMadeFaces = 81;

// A face: a ready-made face (one number) or a composed one (a picture per layer, 0 = none).
struct FaceVector {
    bool composed = true;
    int readyMade = 0;
    std::array<int, kLayers> parts{};
    bool operator==(const FaceVector&) const = default;
};

// Reads a vector as the face library does: numbers separated by "," or line feeds; one number is a
// ready-made face, more a composed face whose first number is ignored (missing layers are 0). A
// number outside its table becomes 0; an empty or unreadable text is the composed face of no parts.
FaceVector ParseVector(const std::string& text);
// The vector's text as the client sends it: every number followed by a comma ("5," for a ready-made
// face, "0," and the twelve parts for a composed one). At most 36 characters.
std::string FormatVector(const FaceVector& face);

// The most characters of profile text, counting each line break as two (it travels as "~~").
constexpr int kMaxProfileText = 2000;

// The face file: line 1 the vector, line 2 the flag (1: the text is still to be sent), then the
// profile text, one line of text per line of the file.
struct FaceFile {
    std::string vector;
    int flag = 0;
    std::vector<std::string> text;
};
// Lines end in CR LF or LF; a missing line 2 reads as flag 0.
FaceFile ParseFaceFile(const std::string& content);
// Line 1, line 2 and the text lines, each ending in CR LF.
std::string FormatFaceFile(const FaceFile& file);
// The profile text as lines (split at line feeds, carriage returns dropped, trailing empty lines
// dropped) and back with "\n" between lines.
std::vector<std::string> TextLines(const std::string& text);
std::string JoinLines(const std::vector<std::string>& lines);
// The flag to write: 1 when the text was changed and is not empty, else the old flag (a text not
// yet sent stays to be sent). An emptied text is not sent: the service keeps the last one.
int NewFlag(const FaceFile& old, const std::vector<std::string>& newText);

// Writes the face file through a temporary file renamed over it. False with `error` on failure
// (the old file is then unchanged).
bool SaveFaceFile(const std::string& path, const FaceFile& file, std::string* error);

} // namespace mugra
