// Build tool: reads a Qt Linguist .ts file and writes the C++ table of its
// translations for the programs without Qt (translations/english_table.h).
// Fails, naming each one, when a message has no finished translation, so
// an untranslated text stops the build.
//
//   ts_table_gen kelvash_en.ts english_table.cpp
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Message {
    std::string context;
    std::string source;
    std::string translation;
    std::string type;  // the translation's type attribute: "", "unfinished", "vanished", "obsolete"
};

void AppendUtf8(std::string& out, unsigned long cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Element text with its entities and <byte value="x1b"/> marks resolved.
std::string Unescape(const std::string& raw)
{
    std::string out;
    for (size_t i = 0; i < raw.size();) {
        if (raw[i] == '&') {
            const size_t semi = raw.find(';', i);
            const std::string name = raw.substr(i + 1, semi - i - 1);
            if (name == "amp") out += '&';
            else if (name == "lt") out += '<';
            else if (name == "gt") out += '>';
            else if (name == "quot") out += '"';
            else if (name == "apos") out += '\'';
            else if (name.size() > 1 && name[0] == '#')
                AppendUtf8(out, name[1] == 'x' ? std::stoul(name.substr(2), nullptr, 16) : std::stoul(name.substr(1)));
            i = semi + 1;
        } else if (raw.compare(i, 12, "<byte value=") == 0) {
            const size_t q = i + 13;
            const std::string value = raw.substr(q, raw.find(raw[i + 12], q) - q);
            AppendUtf8(out, value[0] == 'x' ? std::stoul(value.substr(1), nullptr, 16) : std::stoul(value));
            i = raw.find("/>", i) + 2;
        } else {
            out += raw[i++];
        }
    }
    return out;
}

// The text between <tag ...> and </tag> from pos, and the opening tag
// itself; false when the element does not come before limit.
bool Element(const std::string& xml, const std::string& tag, size_t pos, size_t limit, std::string& text,
             std::string& openTag)
{
    size_t open = pos;
    for (;;) {
        open = xml.find("<" + tag, open);
        if (open == std::string::npos || open >= limit) return false;
        const char after = xml[open + 1 + tag.size()];
        if (after == '>' || after == ' ' || after == '/') break;
        ++open;
    }
    const size_t openEnd = xml.find('>', open);
    openTag = xml.substr(open, openEnd - open + 1);
    if (openTag.size() >= 2 && openTag[openTag.size() - 2] == '/') {
        text.clear();
        return true;
    }
    const size_t close = xml.find("</" + tag + ">", openEnd);
    if (close == std::string::npos) return false;
    text = Unescape(xml.substr(openEnd + 1, close - openEnd - 1));
    return true;
}

std::string Attribute(const std::string& openTag, const std::string& name)
{
    const size_t at = openTag.find(" " + name + "=\"");
    if (at == std::string::npos) return {};
    const size_t start = at + name.size() + 3;
    return openTag.substr(start, openTag.find('"', start) - start);
}

std::vector<Message> ReadMessages(const std::string& xml)
{
    std::vector<Message> messages;
    size_t pos = 0;
    for (;;) {
        const size_t context = xml.find("<context>", pos);
        if (context == std::string::npos) break;
        const size_t contextEnd = xml.find("</context>", context);
        std::string name, tag;
        Element(xml, "name", context, contextEnd, name, tag);
        size_t m = context;
        while ((m = xml.find("<message", m)) != std::string::npos && m < contextEnd) {
            const size_t end = xml.find("</message>", m);
            Message msg;
            msg.context = name;
            Element(xml, "source", m, end, msg.source, tag);
            if (Element(xml, "translation", m, end, msg.translation, tag)) msg.type = Attribute(tag, "type");
            else msg.type = "unfinished";
            messages.push_back(msg);
            m = end;
        }
        pos = contextEnd;
    }
    return messages;
}

// A C string literal of s: printable ASCII as it is, everything else as
// three-digit octal escapes (which never run into the next character).
std::string Literal(const std::string& s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F && c != '?') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        }
    }
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: ts_table_gen FILE.ts OUTPUT.cpp\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "ts_table_gen: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::stringstream whole;
    whole << in.rdbuf();
    std::vector<Message> messages = ReadMessages(whole.str());

    int unfinished = 0;
    std::vector<Message> table;
    for (const Message& m : messages) {
        if (m.type == "vanished" || m.type == "obsolete") continue;
        if (m.type == "unfinished" || m.translation.empty()) {
            std::cerr << argv[1] << ": no finished translation in context " << m.context << ": " << m.source << "\n";
            ++unfinished;
            continue;
        }
        table.push_back(m);
    }
    if (unfinished) {
        std::cerr << argv[1] << ": " << unfinished << " unfinished translation(s)\n";
        return 1;
    }
    std::sort(table.begin(), table.end(), [](const Message& a, const Message& b) {
        return a.context != b.context ? a.context < b.context : a.source < b.source;
    });

    std::ostringstream out;
    out << "// Generated from " << argv[1] << " by ts_table_gen: do not edit.\n"
        << "#include \"translations/english_table.h\"\n\nnamespace kelvash::texts {\n\n"
        << "const TableEntry kEnglishTable[] = {\n";
    for (const Message& m : table)
        out << "    {" << Literal(m.context) << ", " << Literal(m.source) << ", " << Literal(m.translation) << "},\n";
    if (table.empty()) out << "    {\"\", \"\", \"\"},\n";
    out << "};\nconst std::size_t kEnglishTableSize = " << table.size() << ";\n\n}  // namespace kelvash::texts\n";

    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file << out.str();
    if (!file.flush()) {
        std::cerr << "ts_table_gen: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
