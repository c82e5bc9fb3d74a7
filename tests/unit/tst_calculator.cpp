/*
 * Runs text expressions through Calculator::evaluate and checks the optional double that comes
 * back, where an empty optional means the text is not a calculation. Rows of text and expected
 * result come from the _data functions, and each is run by the function of the same name. The
 * formatting tests pass an evaluated value on to Calculator::format. The last two tests cover
 * nesting depth and running time on very long input.
 */
#include "Model/Search/Calculator.h"

#include "TestMain.h"

#include <optional>

class CalculatorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void evaluates_data();
    void evaluates();
    void formats_data();
    void formats();
    void deepNestingIsNoCalculation_data();
    void deepNestingIsNoCalculation();
    void longInputIsAnsweredInLinearTime();
};

using Expected = std::optional<double>;
// Lets QVariant hold the optional, which addColumn and QFETCH need for the "expected" column.
Q_DECLARE_METATYPE(Expected)

void CalculatorTest::evaluates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Expected>("expected");
    const Expected none;
    // A number alone has nothing to compute, so it gives no result, even in parentheses. A minus
    // sign already counts as an operation, so "-42" does give one.
    QTest::newRow("bare number") << "42" << none;
    QTest::newRow("number in parentheses") << "(42)" << none;
    QTest::newRow("negative number") << "-42" << Expected(-42);
    QTest::newRow("precedence") << "2+3*4" << Expected(14);
    QTest::newRow("parentheses") << "(2+3)*4" << Expected(20);
    QTest::newRow("division is left associative") << "8/4/2" << Expected(1);
    QTest::newRow("subtraction is left associative") << "2-3-4" << Expected(-5);
    QTest::newRow("double negation") << "2 - -3" << Expected(5);
    QTest::newRow("negated factor") << "2*-3" << Expected(-6);
    QTest::newRow("negated group") << "-(2+3)" << Expected(-5);
    QTest::newRow("four minus signs cancel") << "----2+0" << Expected(2);
    QTest::newRow("unary plus") << "+2" << none;
    QTest::newRow("unary plus after operator") << "2*+3" << none;
    QTest::newRow("times sign") << "3 × 4" << Expected(12);
    QTest::newRow("times sign unspaced") << "3×4" << Expected(12);
    QTest::newRow("division sign") << "10 ÷ 4" << Expected(2.5);
    QTest::newRow("leading point") << ".5+1" << Expected(1.5);
    QTest::newRow("trailing point") << "5.+1" << Expected(6);
    QTest::newRow("two points") << "1.2.3+1" << none;
    QTest::newRow("point alone") << ".+1" << none;
    QTest::newRow("division by zero") << "1/0" << none;
    QTest::newRow("zero by zero") << "0/0" << none;
    QTest::newRow("zero group") << "1/(1-1)" << none;
    // Infinity is refused as a final result but may occur on the way: 1/0 is infinite, and 1
    // divided by that is a finite 0.
    QTest::newRow("infinite intermediate") << "1/(1/0)" << Expected(0);
    QTest::newRow("no implicit product after number") << "2(3)" << none;
    QTest::newRow("no implicit product after group") << "(2)3" << none;
    QTest::newRow("dangling operator") << "2+" << none;
    QTest::newRow("unclosed group") << "(2+3" << none;
    QTest::newRow("unopened group") << "2+3)" << none;
    QTest::newRow("comma") << "1,5+1" << none;
    QTest::newRow("exponent") << "1e3+1" << none;
    QTest::newRow("tab") << "2\t+3" << none;
    QTest::newRow("caret") << "2^3" << none;
    QTest::newRow("other script digits") << "٣+1" << none;
    // Four hundred nines exceed the largest double, about 1.8e308, so there is no finite sum to
    // return.
    QTest::newRow("digit run too long for a double") << QString(400, u'9') + "+1" << none;
    // The divisor, a 1 after 400 zeros, is below the smallest double and becomes 0, so this ends
    // like 1/0.
    QTest::newRow("fraction too small for a double is zero") << "1/0." + QString(400, u'0') + "1" << none;
}

void CalculatorTest::evaluates()
{
    QFETCH(QString, text);
    QFETCH(Expected, expected);
    // Optionals are compared with plain ==, without the tolerance QCOMPARE gives bare doubles, so
    // expected values must be exact, as 2.5 and 1.5 are.
    QCOMPARE(Calculator::evaluate(text), expected);
}

void CalculatorTest::formats_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("float sum") << "0.1+0.2" << "0.3";
    QTest::newRow("half") << "10/4" << "2.5";
    QTest::newRow("ten significant digits") << "2/3" << "0.6666666667";
    QTest::newRow("negative whole") << "-12*1" << "-12";
    QTest::newRow("negative zero") << "-0*1" << "0";
    // Whole numbers print in full up to fifteen digits; one more, at 1e15, switches to an
    // exponent.
    QTest::newRow("fifteen nines") << "999999999999999*1" << "999999999999999";
    QTest::newRow("ten to the fifteenth") << "1000000000000000*1" << "1e+15";
    // Ten significant digits of 12345678901.5 are 1.234567890e+10, and the trailing zero is
    // dropped.
    QTest::newRow("fraction with eleven integer digits") << "12345678901.5*1" << "1.23456789e+10";
    QTest::newRow("small") << "1/100000" << "1e-05";
}

void CalculatorTest::formats()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    const Expected value = Calculator::evaluate(text);
    QVERIFY(value);
    QCOMPARE(Calculator::format(*value), shown);
}

void CalculatorTest::deepNestingIsNoCalculation_data()
{
    QTest::addColumn<QString>("text");
    const int n = 100000;
    QTest::newRow("pasted parentheses") << QString(n, u'(') + "2" + QString(n, u')') + "+1";
    QTest::newRow("pasted minus signs") << QString(n, u'-') + "2";
    // Each "-(" adds two levels, so half the repeats reach the same 100000 as the other rows.
    QTest::newRow("mixed") << QString("-(").repeated(n / 2) + "2" + QString(n / 2, u')');
}

// Without a cap on the depth each of these overflows the stack and ends the process.
void CalculatorTest::deepNestingIsNoCalculation()
{
    QFETCH(QString, text);
    QCOMPARE(Calculator::evaluate(text), Expected());
    // One level below the cap must still compute, so the limit cannot be met by refusing nesting
    // outright.
    const QString justInside = QString(Calculator::maxDepth - 1, u'(') + "1+1" + QString(Calculator::maxDepth - 1, u')');
    QCOMPARE(Calculator::evaluate(justInside), Expected(2));
}

void CalculatorTest::longInputIsAnsweredInLinearTime()
{
    // 50000 ones plus the last make 50001. Rescanning the rest of the text at each operator would
    // take billions of steps here.
    const QString sum = QString("1+").repeated(50000) + "1";
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(Calculator::evaluate(sum), Expected(50001));
    QVERIFY2(timer.elapsed() < 500, qPrintable(QString::number(timer.elapsed())));
}

ORVO_TEST_MAIN(CalculatorTest)
#include "tst_calculator.moc"
