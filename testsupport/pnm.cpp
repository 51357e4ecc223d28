// PNM and PAM images for tests.
#include "testsupport/pnm.h"

#include "testsupport/files.h"

#include <cctype>
#include <stdexcept>
#include <string>

namespace testsupport {

// Accepts P5, P6 and P7 with a maxval of 255 and one to four channels; anything else throws with
// the file's name. The header is read word by word through one shared position, which then marks
// where the samples start.
Pnm ReadPnm(const std::filesystem::path& path)
{
    const std::vector<uint8_t> bytes = ReadFile(path);
    const std::string name = path.u8string();
    size_t pos = 0;
    // The next header word; '#' starts a comment up to the end of its line.
    auto token = [&]() {
        std::string t;
        while (pos < bytes.size()) {
            const char c = static_cast<char>(bytes[pos]);
            if (c == '#') {
                while (pos < bytes.size() && bytes[pos] != '\n')
                    ++pos;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                // The space that ends a word is left unread. After the last header word the
                // position therefore stands on the single separator byte, which is skipped once
                // before the samples; skipping more could eat samples that look like white space.
                if (!t.empty())
                    break;
                ++pos;
            } else {
                t += c;
                ++pos;
            }
        }
        // Empty only at the end of the data, which the PAM loop uses to detect a missing ENDHDR.
        return t;
    };
    auto number = [&](const char* what) {
        const std::string t = token();
        try {
            return std::stoi(t);
        } catch (const std::logic_error&) {
            throw std::runtime_error(std::string("bad ") + what + " '" + t + "' in " + name);
        }
    };
    Pnm p;
    const std::string magic = token();
    // Stays 0 when a PAM header has no MAXVAL, so such a file fails the check for 255.
    int maxval = 0;
    if (magic == "P7") {
        for (std::string key = token(); key != "ENDHDR"; key = token()) {
            if (key.empty())
                throw std::runtime_error("no ENDHDR in PAM " + name);
            // Its value is a word such as RGB, so it must be skipped before the numeric parse
            // below.
            if (key == "TUPLTYPE") {
                token();
                continue;
            }
            // Unknown keys must carry a number as well; it is read and dropped.
            const int v = number(key.c_str());
            if (key == "WIDTH")
                p.Width = v;
            else if (key == "HEIGHT")
                p.Height = v;
            else if (key == "DEPTH")
                p.Channels = v;
            else if (key == "MAXVAL")
                maxval = v;
        }
    } else if (magic == "P5" || magic == "P6") {
        p.Width = number("width");
        p.Height = number("height");
        maxval = number("maxval");
        p.Channels = magic == "P5" ? 1 : 3;
    } else {
        throw std::runtime_error("not a binary PNM: " + name);
    }
    if (maxval != 255)
        throw std::runtime_error("maxval is not 255: " + name);
    // Positive sizes are also what makes the conversions to size_t below valid.
    if (p.Width <= 0 || p.Height <= 0 || p.Channels < 1 || p.Channels > 4)
        throw std::runtime_error("bad size or depth in " + name);
    ++pos; // the one white-space byte before the samples
    // Widened before multiplying: 65536 by 65536 would overflow int.
    const size_t n = size_t(p.Width) * size_t(p.Height) * size_t(p.Channels);
    // The position can be one past the end when the file stops right after the header, and the
    // subtraction would then wrap, so that is tested first. Bytes after the samples are ignored.
    if (pos > bytes.size() || bytes.size() - pos < n)
        throw std::runtime_error("short PNM: " + name);
    p.Px.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos), bytes.begin() + static_cast<std::ptrdiff_t>(pos + n));
    return p;
}

// A 2 by 1 grey image gives the 11 bytes "P5\n2 1\n255\n" followed by its two samples. Px is
// appended as it is, so its length must already match the size and channels.
std::vector<uint8_t> EncodePnm(const Pnm& image)
{
    if (image.Channels != 1 && image.Channels != 3)
        throw std::invalid_argument("EncodePnm: 1 or 3 channels");
    const std::string head = std::string(image.Channels == 1 ? "P5\n" : "P6\n") + std::to_string(image.Width) + " " +
                             std::to_string(image.Height) + "\n255\n";
    std::vector<uint8_t> out(head.begin(), head.end());
    out.insert(out.end(), image.Px.begin(), image.Px.end());
    return out;
}

} // namespace testsupport
