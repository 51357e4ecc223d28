// Parser of stored-layout text: a small tokenizer and a recursive descent over
// objects, properties and values.
#include "forms/layout_text.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace {

// Turns layout text into a tree of objects, each with its properties and child objects. One cursor
// and one line counter are shared by the whole descent: objects read properties, properties read
// values, and collection values read properties again. The token helpers skip blanks and comments
// before they look, so the grammar methods rarely deal with spacing. Looking at a word or
// character is kept apart from consuming it, and a caller that has seen what it wants must still
// step over it. The first error ends the parse with an exception that carries the layout name and
// line.
constexpr int kMaxNesting = 64; // objects within objects, and collections

class Parser {
public:
    Parser(const std::string& text, const std::string& name) : s(text), layout(name) {}

    TLayoutObject Object(int depth)
    {
        // The root has depth 0, so 65 objects may stand inside one another and the 66th fails. The
        // limit bounds the recursion, and with it the use of the stack, whatever the text holds.
        if (depth > kMaxNesting)
            Fail("objects nested too deeply");
        TLayoutObject obj;
        SkipSpace();
        // Taken after the blanks are skipped, so it is the line of the word 'object' and not of
        // the text before it.
        obj.Line = line;
        ExpectWord("object");
        obj.Name = Ident("a component name");
        Expect(':');
        obj.ClassName = Ident("a class name");
        for (;;) {
            SkipSpace();
            // Both keywords are tested before a property is tried, because they would pass as
            // property names too. AtWord has only looked, so Word() must consume the 'end'; the
            // nested Object call consumes its own keyword.
            if (AtWord("end")) {
                Word();
                return obj;
            }
            if (AtWord("object")) {
                obj.Children.push_back(Object(depth + 1));
                continue;
            }
            if (pos >= s.size())
                Fail("'end' missing for object '" + obj.Name + "'");
            obj.Properties.push_back(Property(depth));
        }
    }

    // Blanks and comments may follow the root object; anything else, such as a second root, is an
    // error.
    void End()
    {
        SkipSpace();
        if (pos < s.size())
            Fail("text after the last 'end'");
    }

private:
    [[noreturn]] void Fail(const std::string& what) const
    {
        throw ELayoutError(layout + ", line " + std::to_string(line) + ": " + what);
    }

    // The one place that counts lines, so no other method may step over a newline.
    void SkipSpace()
    {
        while (pos < s.size()) {
            char c = s[pos];
            if (c == '\n') {
                ++line;
                ++pos;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++pos;
            } else if (c == '/' && pos + 1 < s.size() && s[pos + 1] == '/') {
                // Stops on the newline instead of passing it, so that the next round of the outer
                // loop counts it.
                while (pos < s.size() && s[pos] != '\n')
                    ++pos;
            } else {
                break;
            }
        }
    }

    // The cast matters: the ctype functions are undefined for negative values, which a plain char
    // may hold for bytes above 127.
    static bool IdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
    static bool IdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

    // Compares without regard to case, but lowers only the text, so w must be given in lower case.
    // The character after the match must not continue a name: 'END' matches "end", 'endpoint' does
    // not. Nothing but leading blanks is consumed.
    bool AtWord(const char* w)
    {
        SkipSpace();
        size_t n = 0;
        while (w[n] && pos + n < s.size() && std::tolower(static_cast<unsigned char>(s[pos + n])) == w[n])
            ++n;
        return w[n] == 0 && (pos + n >= s.size() || !IdentChar(s[pos + n]));
    }

    // Gives an empty string when no name character is at the cursor, and would accept a leading
    // digit; Ident rules out both before calling it.
    std::string Word()
    {
        SkipSpace();
        size_t start = pos;
        while (pos < s.size() && IdentChar(s[pos]))
            ++pos;
        return s.substr(start, pos - start);
    }

    void ExpectWord(const char* w)
    {
        if (!AtWord(w))
            Fail(std::string("'") + w + "' expected");
        Word();
    }

    std::string Ident(const char* what)
    {
        SkipSpace();
        if (pos >= s.size() || !IdentStart(s[pos]))
            Fail(std::string(what) + " expected");
        return Word();
    }

    // A property name may be dotted: Font.Name, Constraints.MinWidth.
    std::string DottedIdent()
    {
        std::string name = Ident("a property name");
        // Blanks may follow a dot, since Ident skips them, but not precede it: 'Font. Name' gives
        // Font.Name, while 'Font .Name' ends the name at Font and then fails for want of '='.
        while (pos < s.size() && s[pos] == '.') {
            ++pos;
            name += '.';
            name += Ident("a property name");
        }
        return name;
    }

    void Expect(char c)
    {
        SkipSpace();
        if (pos >= s.size() || s[pos] != c)
            Fail(std::string("'") + c + "' expected");
        ++pos;
    }

    bool Peek(char c)
    {
        SkipSpace();
        return pos < s.size() && s[pos] == c;
    }

    TLayoutProperty Property(int depth)
    {
        TLayoutProperty p;
        // Noted before the value is read, because a list or collection can move the counter many
        // lines further.
        p.Line = line;
        p.Name = DottedIdent();
        Expect('=');
        p.Value = Value(depth);
        return p;
    }

    // 'quoted' pieces with '' for a quote, #n character codes, joined by +.
    std::string StringValue()
    {
        std::string out;
        for (;;) {
            SkipSpace();
            // Reset for each round, so a '+' must be followed by another piece. Pieces that touch
            // need no '+': 'It''s'#33 is one string, It's! in ASCII.
            bool any = false;
            while (pos < s.size() && (s[pos] == '\'' || s[pos] == '#')) {
                any = true;
                if (s[pos] == '#') {
                    ++pos;
                    size_t start = pos;
                    while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos])))
                        ++pos;
                    // Three digits at most also keep the atoi below from overflowing. The code
                    // becomes a single byte, hence the ceiling of 255.
                    if (start == pos || pos - start > 3)
                        Fail("character code expected after '#'");
                    int code = std::atoi(s.substr(start, pos - start).c_str());
                    if (code > 255)
                        Fail("character code above 255");
                    out += static_cast<char>(code);
                    continue;
                }
                ++pos;
                for (;;) {
                    // A string cannot run over a line end, which also keeps the line count right,
                    // as newlines are not counted here.
                    if (pos >= s.size() || s[pos] == '\n')
                        Fail("string not closed");
                    if (s[pos] == '\'') {
                        if (pos + 1 < s.size() && s[pos + 1] == '\'') {
                            out += '\'';
                            pos += 2;
                            continue;
                        }
                        ++pos;
                        break;
                    }
                    out += s[pos++];
                }
            }
            if (!any)
                Fail("string expected");
            if (!Peek('+'))
                return out;
            ++pos;
        }
    }

    // Expects the cursor on a sign, a '$' or a digit, as Value has checked, so the first character
    // is read without a bounds test. Integers leave Kind as the value was constructed; only a
    // fraction changes it.
    TLayoutValue Number()
    {
        TLayoutValue v;
        size_t start = pos;
        bool negative = false;
        if (s[pos] == '-' || s[pos] == '+') {
            negative = s[pos] == '-';
            ++pos;
        }
        if (pos < s.size() && s[pos] == '$') {
            ++pos;
            size_t digits = pos;
            while (pos < s.size() && std::isxdigit(static_cast<unsigned char>(s[pos])))
                ++pos;
            // Sixteen hexadecimal digits fill 64 bits exactly. The unsigned result is then
            // reinterpreted as signed, so $FFFFFFFFFFFFFFFF becomes -1.
            if (digits == pos || pos - digits > 16)
                Fail("hexadecimal number expected");
            uint64_t u = std::strtoull(s.substr(digits, pos - digits).c_str(), nullptr, 16);
            v.Int = negative ? -static_cast<int64_t>(u) : static_cast<int64_t>(u);
            return v;
        }
        size_t digits = pos;
        while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos])))
            ++pos;
        if (digits == pos)
            Fail("number expected");
        if (pos < s.size() && s[pos] == '.') {
            ++pos;
            while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos])))
                ++pos;
            v.Kind = TLayoutValue::Kind::Float;
            v.Float = std::strtod(s.substr(start, pos - start).c_str(), nullptr);
            return v;
        }
        // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
        // otherwise be taken for this number's.
        errno = 0;
        v.Int = std::strtoll(s.substr(start, pos - start).c_str(), nullptr, 10);
        if (errno == ERANGE)
            Fail("number out of range");
        return v;
    }

    TLayoutValue Value(int depth)
    {
        SkipSpace();
        if (pos >= s.size())
            Fail("value expected");
        TLayoutValue v;
        char c = s[pos];
        if (c == '\'' || c == '#') {
            v.Kind = TLayoutValue::Kind::String;
            v.Str = StringValue();
        } else if (c == '-' || c == '+' || c == '$' || std::isdigit(static_cast<unsigned char>(c))) {
            v = Number();
        } else if (c == '[') {
            ++pos;
            v.Kind = TLayoutValue::Kind::Set;
            // An empty set [] is allowed, but after a comma a member must follow, so [a,] fails.
            if (!Peek(']')) {
                for (;;) {
                    v.Items.push_back(Ident("a set member"));
                    if (!Peek(','))
                        break;
                    ++pos;
                }
            }
            Expect(']');
        } else if (c == '(') {
            ++pos;
            v.Kind = TLayoutValue::Kind::List;
            // List entries are parted by blanks alone: ('a' 'b' + 'c') holds two, a and bc.
            while (!Peek(')')) {
                // Peek is false at the end of the text as well, so this test must come before
                // s[pos] is read.
                if (pos >= s.size())
                    Fail("')' missing");
                SkipSpace();
                if (s[pos] == '\'' || s[pos] == '#')
                    v.Items.push_back(StringValue());
                else
                    Fail("string expected in a list");
            }
            ++pos;
        } else if (c == '<') {
            ++pos;
            v.Kind = TLayoutValue::Kind::Collection;
            // Continues the depth of the enclosing object, and each item's properties go one
            // deeper, so objects and collections share a single limit.
            if (depth > kMaxNesting)
                Fail("collections nested too deeply");
            // A missing '>' needs no test of its own: at the end of the text ExpectWord fails for
            // want of 'item'.
            while (!Peek('>')) {
                TLayoutItem item;
                item.Line = line;
                ExpectWord("item");
                while (!AtWord("end")) {
                    if (pos >= s.size())
                        Fail("'end' missing for a collection item");
                    item.Properties.push_back(Property(depth + 1));
                }
                Word();
                v.Entries.push_back(std::move(item));
            }
            ++pos;
        } else if (IdentStart(c)) {
            v.Kind = TLayoutValue::Kind::Ident;
            v.Str = DottedIdent();
        } else {
            Fail(std::string("unexpected character '") + c + "'");
        }
        return v;
    }

    // References to the caller's strings, which must outlive the parser; ParseLayout uses it only
    // within its own call.
    const std::string& s;
    const std::string& layout;
    size_t pos = 0;
    int line = 1;
};

} // namespace

TLayoutObject ParseLayout(const std::string& Text, const std::string& LayoutName)
{
    Parser p(Text, LayoutName);
    TLayoutObject root = p.Object(0);
    p.End();
    return root;
}
