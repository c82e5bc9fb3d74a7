#pragma once

#include <QString>

#include <map>
#include <memory>
#include <string>

struct UConverter;

// Turns the bytes of RTF text (\'hh and raw bytes) into Unicode through ICU. Bytes are gathered
// until the text is taken, so a double-byte character split over two \'hh decodes as one.
class CodePageDecoder
{
public:
    CodePageDecoder();
    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder &) = delete;
    CodePageDecoder &operator=(const CodePageDecoder &) = delete;

    void add(char byte) { m_bytes.push_back(byte); }
    bool isEmpty() const { return m_bytes.empty(); }
    // The text of the gathered bytes in a Windows code page (1252, 932, 10000 for Mac Roman …);
    // one ICU has no converter for reads as 1252. An incomplete or unmapped sequence gives U+FFFD.
    QString take(int codePage);

    // The code page of an RTF \fcharset, or 0 for the document's own.
    static int codePageOfCharset(int charset);

private:
    UConverter *converter(int codePage);

    std::string m_bytes;
    std::map<int, UConverter *> m_converters;
};
