// Parser of the registration script language.
#include "tagloom/registry_script.h"

#include <cctype>

namespace tagloom {

namespace {

// Turns a registration script into a tree of RegistryKey by recursive descent. ParseRegistryScript
// first replaces the %name% markers, then runs parseRoots, which calls parseKey for each top-level
// key; parseKey calls itself for subkeys. They share one cursor, pos_, which goes forward except
// where parseKey steps back over a word it has looked at. The first failure sets error, and each
// caller then returns false at once.
class ScriptParser {
public:
    explicit ScriptParser(const std::string& text) : text_(text) {}

    bool parseRoots(std::vector<RegistryKey>& roots)
    {
        while (skipSpace(), pos_ < text_.size()) {
            RegistryKey root;
            if (!parseKey(root, 0))
                return false;
            roots.push_back(std::move(root));
        }
        return true;
    }

    // The offset it names counts in the text after replacement, not in the script as handed in.
    std::string error;

private:
    // Bounds the recursion of parseKey: roots are depth 0, so 17 nested levels parse and the next
    // one fails.
    static constexpr int kMaxDepth = 16;

    void skipSpace()
    {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
    }

    bool fail(const std::string& what)
    {
        error = "registry script: " + what + " at offset " + std::to_string(pos_);
        return false;
    }

    // A bare word, or a text in single quotes ('' stands for one quote).
    bool token(std::string& out)
    {
        skipSpace();
        out.clear();
        if (pos_ >= text_.size())
            return fail("unexpected end");
        if (text_[pos_] == '\'') {
            for (++pos_; pos_ < text_.size(); ++pos_) {
                if (text_[pos_] == '\'') {
                    // Both quotes of a pair are passed, one here and one by the loop: 'it''s'
                    // gives it's.
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
                        out += '\'';
                        ++pos_;
                        continue;
                    }
                    ++pos_;
                    return true;
                }
                out += text_[pos_];
            }
            return fail("unterminated text");
        }
        if (isGuidName()) {
            const size_t end = text_.find('}', pos_);
            if (end == std::string::npos)
                return fail("unterminated {");
            out = text_.substr(pos_, end + 1 - pos_);
            pos_ = end + 1;
            return true;
        }
        while (pos_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_])) &&
               text_[pos_] != '=' && text_[pos_] != '\'' && text_[pos_] != '{' && text_[pos_] != '}') {
            out += text_[pos_++];
        }
        // Empty when the cursor stands on a delimiter such as } or =. Failing here also keeps
        // parseRoots from looping without moving on.
        return out.empty() ? fail("name expected") : true;
    }

    // A key named by a GUID ("{0629018A-...}") rather than a block opening.
    bool isGuidName() const
    {
        // Only one character after the brace is looked at, so a block brace needs a space before a
        // name such as Clsid, whose C is a hex digit.
        return pos_ + 1 < text_.size() && text_[pos_] == '{' &&
               std::isxdigit(static_cast<unsigned char>(text_[pos_ + 1]));
    }

    bool peek(char c)
    {
        skipSpace();
        return pos_ < text_.size() && text_[pos_] == c;
    }

    // "= s 'text'"
    bool stringValue(std::string& out)
    {
        std::string kind;
        if (!token(kind))
            return false;
        if (kind != "s")
            return fail("only string values are supported");
        skipSpace();
        if (pos_ >= text_.size() || text_[pos_] != '\'')
            return fail("quoted value expected");
        return token(out);
    }

    bool parseKey(RegistryKey& key, int depth)
    {
        if (depth > kMaxDepth)
            return fail("keys nested too deep");
        std::string name;
        if (!token(name))
            return false;
        if (name == "NoRemove" || name == "ForceRemove") {
            key.removal = name == "NoRemove" ? RegistryKey::Removal::NoRemove : RegistryKey::Removal::ForceRemove;
            if (!token(name))
                return false;
        }
        key.name = name;
        if (peek('=')) {
            ++pos_;
            if (!stringValue(key.defaultValue))
                return false;
            key.hasDefault = true;
        }
        // A brace that starts a GUID belongs to the next key beside this one, not to a block. peek
        // has to run first, as it moves the cursor onto the brace.
        if (!peek('{') || isGuidName())
            return true;
        ++pos_;
        while (!peek('}')) {
            if (pos_ >= text_.size())
                return fail("missing }");
            const size_t start = pos_;
            std::string word;
            if (!token(word))
                return false;
            if (word == "val") {
                std::string valueName, value;
                if (!token(valueName))
                    return false;
                if (!peek('='))
                    return fail("= expected");
                ++pos_;
                if (!stringValue(value))
                    return false;
                key.values.emplace_back(valueName, value);
                continue;
            }
            // The word was read only to tell a value from a subkey; parseKey has to read the name,
            // and any removal word before it, itself.
            pos_ = start;
            RegistryKey sub;
            if (!parseKey(sub, depth + 1))
                return false;
            key.subkeys.push_back(std::move(sub));
        }
        ++pos_;
        return true;
    }

    // Held by reference, so the text must outlive the parser.
    const std::string& text_;
    size_t pos_ = 0;
};

} // namespace

bool ParseRegistryScript(const std::string& script,
                         const std::vector<std::pair<std::string, std::string>>& replacements,
                         std::vector<RegistryKey>& roots, std::string& error)
{
    std::string text;
    for (size_t i = 0; i < script.size(); ++i) {
        bool replaced = false;
        if (script[i] == '%') {
            for (const auto& [name, value] : replacements) {
                const std::string marker = "%" + name + "%";
                if (script.compare(i, marker.size(), marker) == 0) {
                    text += value;
                    // The loop adds the last step. Inserted values are not scanned again, so a
                    // marker within one stays as it is.
                    i += marker.size() - 1;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            text += script[i];
    }
    roots.clear();
    ScriptParser parser(text);
    if (!parser.parseRoots(roots)) {
        error = parser.error;
        // Keys parsed before the failure are dropped, so callers get all roots or none.
        roots.clear();
        return false;
    }
    return true;
}

} // namespace tagloom
