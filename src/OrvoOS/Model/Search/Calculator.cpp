/*
 * Evaluates typed arithmetic in two stages and turns the result back into text. evaluate
 * normalises the signs, turns down text that cannot be a calculation, then runs a Parser whose
 * methods all advance one shared position. Precedence comes from the nesting of calls: expression
 * adds what term multiplies, and term takes its operands from factor. A failure anywhere travels
 * up as an empty optional.
 */
#include "Model/Search/Calculator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace Calculator {

namespace {

// Recursive descent straight over the characters; each rule answers none on failure. depth
// counts the rules entered through "(" and unary "-", the only ways the recursion deepens.
class Parser
{
public:
    explicit Parser(const std::string &text) : m_text(text) {}

    // Folds from left to right, so "8-3-2" is 5 and then 3. It stops at the first character that
    // is not + or -, which is how a closing bracket hands control back to nested.
    std::optional<double> expression()
    {
        std::optional<double> value = term();
        while (value && m_pos < m_text.size() && (peek() == '+' || peek() == '-')) {
            const char op = m_text[m_pos++];
            const std::optional<double> rhs = term();
            if (!rhs)
                return std::nullopt;
            value = op == '+' ? *value + *rhs : *value - *rhs;
        }
        return value;
    }

    bool atEnd() const { return m_pos == m_text.size(); }

private:
    char peek() const { return m_text[m_pos]; }

    std::optional<double> term()
    {
        std::optional<double> value = factor();
        while (value && m_pos < m_text.size() && (peek() == '*' || peek() == '/')) {
            const char op = m_text[m_pos++];
            const std::optional<double> rhs = factor();
            if (!rhs)
                return std::nullopt;
            // There is no test for a zero divisor: "1/0" becomes infinity here and is refused by
            // the isfinite check in evaluate.
            value = op == '*' ? *value * *rhs : *value / *rhs;
        }
        return value;
    }

    // Takes the sign before any product, so "-2*3" is (-2)*3. A leading "+" falls through to
    // number, finds no digit and fails.
    std::optional<double> factor()
    {
        if (m_pos >= m_text.size())
            return std::nullopt;
        if (peek() == '-' || peek() == '(') {
            if (m_depth >= maxDepth)
                return std::nullopt;
            ++m_depth;
            const std::optional<double> value = nested();
            // Restored on failure as well as success, so the depth measures current nesting and
            // not how many brackets the text holds.
            --m_depth;
            return value;
        }
        return number();
    }

    // Needs the position to be on "-" or "(", which factor has just checked; that character is
    // consumed first. A negation recurses into factor, so "--2" gives 2.
    std::optional<double> nested()
    {
        if (m_text[m_pos++] == '-') {
            const std::optional<double> value = factor();
            return value ? std::optional<double>(-*value) : std::nullopt;
        }
        const std::optional<double> value = expression();
        if (!value || m_pos >= m_text.size() || peek() != ')')
            return std::nullopt;
        ++m_pos;
        return value;
    }

    // Collects a run of digits and dots, then requires from_chars to use all of it: "1.2.3" is
    // read only up to "1.2" and so fails.
    std::optional<double> number()
    {
        const size_t start = m_pos;
        while (m_pos < m_text.size() && (std::isdigit(static_cast<unsigned char>(peek())) || peek() == '.'))
            ++m_pos;
        if (m_pos == start)
            return std::nullopt;
        double value = 0;
        const char *first = m_text.data() + start;
        const char *last = m_text.data() + m_pos;
        const auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
        // Out of a double's range: a run whose whole part is not zero is too large and reads as
        // infinity, which the final test rejects; a fraction too small to store reads as 0.
        if (error == std::errc::result_out_of_range && end == last) {
            const bool belowOne = std::all_of(first, std::find(first, last, '.'), [](char c) { return c == '0'; });
            return belowOne ? 0.0 : HUGE_VAL;
        }
        if (error != std::errc() || end != last)
            return std::nullopt;
        return value;
    }

    // A reference, so the string must outlive the parser.
    const std::string &m_text;
    size_t m_pos = 0;
    int m_depth = 0;
};

bool isOperator(QChar c)
{
    return c == u'+' || c == u'-' || c == u'*' || c == u'/';
}

bool isAllowed(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'.' || c == u'(' || c == u')' || isOperator(c);
}

} // namespace

std::optional<double> evaluate(const QString &text)
{
    QString cleaned = text;
    cleaned.replace(QChar(0x00D7), u'*').replace(QChar(0x00F7), u'/').remove(u' ');
    // Plain "2024" is no calculation, but "-5" is, since its sign counts as an operator.
    if (std::none_of(cleaned.cbegin(), cleaned.cend(), isOperator))
        return std::nullopt;
    if (!std::all_of(cleaned.cbegin(), cleaned.cend(), isAllowed))
        return std::nullopt;
    // Every character is ASCII now.
    const std::string ascii = cleaned.toStdString();
    Parser parser(ascii);
    const std::optional<double> value = parser.expression();
    // expression can succeed on a mere prefix: "1+2)" stops before the bracket, and atEnd turns it
    // down.
    if (!value || !parser.atEnd() || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

QString format(double value)
{
    // The bound also keeps the cast within qint64, and infinity fails it. The ten digits below
    // hide binary rounding, so 0.1+0.2 shows as "0.3".
    if (value == std::round(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    // Qt's formatting ignores the process locale, as the C locale would.
    return QString::asprintf("%.10g", value);
}

} // namespace Calculator
