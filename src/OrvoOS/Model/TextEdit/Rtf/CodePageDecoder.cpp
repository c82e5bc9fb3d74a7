/*
 * Gathers bytes and decodes them in one go with an ICU converter chosen by code page number.
 * take() maps the number to a converter name, falls back to 1252 when there is none, and empties
 * the buffer whatever the outcome. Converters are opened on first use and kept in a map until the
 * decoder is destroyed.
 */
#include "Model/TextEdit/Rtf/CodePageDecoder.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <vector>

namespace {

// The converters RTF's code pages need, by ICU name; no other name is ever opened.
const char *icuName(int codePage)
{
    switch (codePage) {
    case 437: return "ibm-437";
    case 850: return "ibm-850";
    case 874: return "windows-874";
    case 932: return "windows-932";
    case 936: return "windows-936";
    case 949: return "windows-949";
    case 950: return "windows-950";
    case 1250: return "windows-1250";
    case 1251: return "windows-1251";
    case 1252: return "windows-1252";
    case 1253: return "windows-1253";
    case 1254: return "windows-1254";
    case 1255: return "windows-1255";
    case 1256: return "windows-1256";
    case 1257: return "windows-1257";
    case 1258: return "windows-1258";
    case 10000: return "macintosh";
    default: return nullptr;
    }
}

} // namespace

CodePageDecoder::CodePageDecoder() = default;

CodePageDecoder::~CodePageDecoder()
{
    for (const auto &[codePage, converter] : m_converters) {
        if (converter)
            ucnv_close(converter);
    }
}

// Charsets outside the list give 0, which callers treat as no choice made.
int CodePageDecoder::codePageOfCharset(int charset)
{
    switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0;
    }
}

UConverter *CodePageDecoder::converter(int codePage)
{
    const auto found = m_converters.find(codePage);
    if (found != m_converters.end())
        return found->second;
    // A failed open is stored as null, so the same code page is not tried again and the destructor
    // has to check for it.
    UErrorCode error = U_ZERO_ERROR;
    UConverter *opened = ucnv_open(icuName(codePage), &error);
    if (U_FAILURE(error))
        opened = nullptr;
    if (opened) {
        // Unmapped bytes read as U+FFFD rather than the code page's own substitute (U+001A).
        const UChar replacement = 0xFFFD;
        error = U_ZERO_ERROR;
        ucnv_setSubstString(opened, &replacement, 1, &error);
    }
    m_converters.emplace(codePage, opened);
    return opened;
}

QString CodePageDecoder::take(int codePage)
{
    if (m_bytes.empty())
        return {};
    QString text;
    // The name is checked before converter() runs because ucnv_open() given a null name opens
    // ICU's default converter instead of failing.
    UConverter *decoder = converter(icuName(codePage) ? codePage : 1252);
    if (!decoder) {
        // With no converter at all, each byte becomes the character of the same value.
        text = QString::fromLatin1(m_bytes.data(), qsizetype(m_bytes.size()));
    } else {
        // Each byte gives at most one UTF-16 unit in these code pages; the second pass covers a
        // converter that gives more.
        std::vector<UChar> units(m_bytes.size() + 1);
        UErrorCode error = U_ZERO_ERROR;
        // Two bytes 0x82 0xA0 in code page 932 give one unit, U+3042. The call resets the
        // converter first, so half a character left at the end of one take is not completed by the
        // next.
        int32_t length = ucnv_toUChars(decoder, units.data(), int32_t(units.size()), m_bytes.data(),
                                       int32_t(m_bytes.size()), &error);
        if (error == U_BUFFER_OVERFLOW_ERROR) {
            // On overflow the returned length is the full size needed, so one retry with that size
            // is enough.
            units.resize(size_t(length) + 1);
            error = U_ZERO_ERROR;
            length = ucnv_toUChars(decoder, units.data(), int32_t(units.size()), m_bytes.data(),
                                   int32_t(m_bytes.size()), &error);
        }
        if (U_SUCCESS(error))
            text = QString(reinterpret_cast<const QChar *>(units.data()), length);
    }
    m_bytes.clear();
    return text;
}
