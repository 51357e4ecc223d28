// Netpbm reading and pixel comparison for the image view's tests.
#include "viewer_test_support.h"

#include "forms/colors.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace viewer_test {

std::string OracleFile(const std::string& Name)
{
    return std::string(VIEWER_ORACLE_DIR) + "/" + Name;
}

namespace {

// The next header token, skipping white space and comments.
std::string Token(std::istream& In)
{
    std::string t;
    char c;
    while (In.get(c)) {
        if (c == '#') {
            std::string ignored;
            std::getline(In, ignored);
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!t.empty())
                break;
            continue;
        }
        t += c;
    }
    return t;
}

} // namespace

Rgba ReadNetpbm(const std::string& Path)
{
    std::ifstream in(Path, std::ios::binary);
    Rgba image;
    const std::string magic = Token(in);
    int depth = 3;
    if (magic == "P6") {
        image.Width = std::stoi(Token(in));
        image.Height = std::stoi(Token(in));
        if (Token(in) != "255")
            return Rgba{};
    } else if (magic == "P7") {
        for (std::string key = Token(in); !key.empty() && key != "ENDHDR"; key = Token(in)) {
            const std::string value = Token(in);
            if (key == "WIDTH") image.Width = std::stoi(value);
            else if (key == "HEIGHT") image.Height = std::stoi(value);
            else if (key == "DEPTH") depth = std::stoi(value);
            else if (key == "MAXVAL" && value != "255") return Rgba{};
        }
        if (depth != 3 && depth != 4)
            return Rgba{};
    } else {
        return Rgba{};
    }
    const size_t pixels = size_t(image.Width) * image.Height;
    std::vector<uint8_t> raw(pixels * depth);
    in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
    if (!in)
        return Rgba{};
    image.Px.resize(pixels * 4);
    for (size_t i = 0; i < pixels; ++i) {
        for (int c = 0; c < 3; ++c)
            image.Px[i * 4 + c] = raw[i * depth + c];
        image.Px[i * 4 + 3] = depth == 4 ? raw[i * depth + 3] : 255;
    }
    return image;
}

std::string FirstDifference(const TBitmap& Bitmap, const Rgba& Expected, uint32_t TransparentRgb,
                            bool CheckTransparent)
{
    if (Bitmap.Width() != Expected.Width || Bitmap.Height() != Expected.Height)
        return "size " + std::to_string(Bitmap.Width()) + "x" + std::to_string(Bitmap.Height()) + ", expected "
            + std::to_string(Expected.Width) + "x" + std::to_string(Expected.Height);
    for (int32_t y = 0; y < Expected.Height; ++y) {
        const auto* row = static_cast<const uint8_t*>(Bitmap.ScanLine(y));
        for (int32_t x = 0; x < Expected.Width; ++x) {
            const uint8_t* e = Expected.At(x, y);
            uint8_t want[3] = {e[0], e[1], e[2]};
            if (e[3] == 0) {
                if (!CheckTransparent)
                    continue;
                want[0] = ColorRed(TransparentRgb);
                want[1] = ColorGreen(TransparentRgb);
                want[2] = ColorBlue(TransparentRgb);
            }
            const uint8_t got[3] = {row[x * 3 + 2], row[x * 3 + 1], row[x * 3]};
            if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2]) {
                char text[120];
                std::snprintf(text, sizeof text, "%d,%d: got %d,%d,%d expected %d,%d,%d", x, y, got[0], got[1],
                              got[2], want[0], want[1], want[2]);
                return text;
            }
        }
    }
    return "";
}

} // namespace viewer_test
