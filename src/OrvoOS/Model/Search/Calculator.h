#pragma once

#include <QString>

#include <optional>

// The arithmetic that Search answers in its first row: + - * / (also × and ÷), parentheses,
// repeated negation and decimal numbers, in double precision. Pure functions.
namespace Calculator {

// The value of text, or none when it is not a calculation: no operator, a character outside
// "0123456789.+-*/()" once spaces are removed, a malformed expression, a value that is not
// finite, or nesting (parentheses and negations together) deeper than maxDepth.
std::optional<double> evaluate(const QString &text);

// A whole value below 10^15 as an integer ("4", "-12", "0" for -0); anything else as "%.10g"
// in the C locale ("0.6666666667", "1e+15").
QString format(double value);

// Nesting deeper than this is no calculation: a pasted "((((…" or "----…2" would otherwise
// exhaust the stack of the recursive descent.
constexpr int maxDepth = 256;

} // namespace Calculator
