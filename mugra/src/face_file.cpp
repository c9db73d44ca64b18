// The face composer's face vector and face file.
#include "face_file.h"

#include <cstdlib>

#include "zlv/atomic_file.h"

namespace mugra {

// Converts between the text of a face file and the FaceFile and FaceVector values the window works
// with. Parsing is lenient and falls back to 0 or empty values without reporting errors, while
// formatting writes one fixed form. TextLines and ParseFaceFile both drop trailing empty lines, so
// NewFlag can compare old and new text directly. The table's counts bound the numbers ParseVector
// accepts, and its order must match the vector's.
const std::array<LayerInfo, kLayers> kLayerInfo = {{
    {"Body", 25}, {"Face Shape", 15}, {"Hair", 64}, {"Nose", 31}, {"Eyes", 51}, {"Eyebrows", 38},
    {"Mouth", 9}, {"Ears", 21}, {"Glasses", 12}, {"Moustache", 13}, {"Beard", 12}, {"Hat", 6},
}};

FaceVector ParseVector(const std::string& text) {
    std::vector<int> numbers;
    std::string token;
    bool any = false;
    // Empty places between separators add no number: "5," holds one, and in "0,,3" the 3 becomes
    // the body.
    auto flush = [&]() {
        if (any) numbers.push_back(std::atoi(token.c_str()));
        token.clear();
        any = false;
    };
    // Other characters are dropped without ending the number, so "1 2," reads as 12.
    for (char c : text) {
        if (c == ',' || c == '\n') flush();
        else if ((c >= '0' && c <= '9') || c == '-') token += c, any = true;
    }
    flush();
    FaceVector face;
    if (numbers.size() == 1) {
        face.composed = false;
        face.readyMade = numbers[0] >= 0 && numbers[0] < kReadyMadeFaces ? numbers[0] : 0;
        return face;
    }
    // Layer i takes number i + 1. "0,3,64,1," gives body 3, face shape 0 because 64 is outside its
    // 15 entries, and hair 1.
    for (int i = 0; i < kLayers && i + 1 < static_cast<int>(numbers.size()); ++i) {
        const int v = numbers[static_cast<std::size_t>(i + 1)];
        face.parts[static_cast<std::size_t>(i)] = v >= 0 && v < kLayerInfo[static_cast<std::size_t>(i)].entries ? v : 0;
    }
    return face;
}

std::string FormatVector(const FaceVector& face) {
    if (!face.composed) return std::to_string(face.readyMade) + ",";
    std::string s = "0,";
    for (int v : face.parts) s += std::to_string(v) + ",";
    return s;
}

FaceFile ParseFaceFile(const std::string& content) {
    FaceFile f;
    std::vector<std::string> lines;
    std::string line;
    for (char c : content) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    // Keeps a last line that has no line feed.
    if (!line.empty()) {
        if (line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    if (!lines.empty()) f.vector = lines[0];
    // Only the first three characters count, and any number but 1 reads as 0.
    if (lines.size() > 1) f.flag = std::atoi(lines[1].substr(0, 3).c_str()) == 1 ? 1 : 0;
    for (std::size_t i = 2; i < lines.size(); ++i) f.text.push_back(lines[i]);
    while (!f.text.empty() && f.text.back().empty()) f.text.pop_back();
    return f;
}

std::string FormatFaceFile(const FaceFile& file) {
    std::string s = file.vector + "\r\n" + std::to_string(file.flag) + "\r\n";
    for (const std::string& l : file.text) s += l + "\r\n";
    return s;
}

std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    // Added even when empty; the trimming below then leaves no lines at all for an empty text,
    // which NewFlag relies on.
    lines.push_back(line);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string s;
    for (std::size_t i = 0; i < lines.size(); ++i) s += (i ? "\n" : "") + lines[i];
    return s;
}

int NewFlag(const FaceFile& old, const std::vector<std::string>& newText) {
    // Tested first, because an emptied text also differs from the old one and would otherwise
    // return 1.
    if (newText.empty()) return 0;
    return newText != old.text ? 1 : old.flag;
}

bool SaveFaceFile(const std::string& path, const FaceFile& file, std::string* error) {
    return zlv::WriteFileAtomic(path, FormatFaceFile(file), error);
}

} // namespace mugra
