/*
 * Checks how text is read as Java whole numbers, floating-point numbers and true/false flags. The
 * tables pair a text with what the readers must make of it, and the test functions put the same
 * text to several of them, so that form and value are judged separately. A text can have the right
 * form and still give no value, as a whole number too large or a hexadecimal floating-point number
 * does.
 */
#include "java_values.h"

#include <QTest>

using namespace kolabrix::check;

// Lets the test tables carry an optional number in a column.
Q_DECLARE_METATYPE(std::optional<qint64>)

class TestJavaValues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What Integer.parseInt and Long.parseLong take.
    void wholeNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("asInt");
        QTest::addColumn<std::optional<qint64>>("asLong");
        QTest::addColumn<bool>("looksWhole");
        // Stands for "no value", which keeps it distinct from a parsed 0.
        const std::optional<qint64> none;
        QTest::newRow("zero") << "0" << std::optional<qint64>(0) << std::optional<qint64>(0) << true;
        QTest::newRow("minus") << "-400" << std::optional<qint64>(-400)
                               << std::optional<qint64>(-400) << true;
        QTest::newRow("plus") << "+5" << std::optional<qint64>(5) << std::optional<qint64>(5)
                              << true;
        QTest::newRow("leading zeros") << "050" << std::optional<qint64>(50)
                                       << std::optional<qint64>(50) << true;
        // Has far more digits than the largest long, yet the value is 7: the limit applies to the
        // value, not to the length.
        QTest::newRow("many leading zeros") << "000000000000000000000000007"
                                            << std::optional<qint64>(7)
                                            << std::optional<qint64>(7) << true;
        QTest::newRow("largest int") << "2147483647" << std::optional<qint64>(2147483647)
                                     << std::optional<qint64>(2147483647) << true;
        QTest::newRow("smallest int") << "-2147483648" << std::optional<qint64>(-2147483648LL)
                                      << std::optional<qint64>(-2147483648LL) << true;
        // One more than the largest int, so the int reading fails while the long reading still
        // holds it.
        QTest::newRow("past the int") << "2147483648" << none
                                      << std::optional<qint64>(2147483648LL) << true;
        QTest::newRow("largest long") << "9223372036854775807" << none
                                      << std::optional<qint64>(9223372036854775807LL) << true;
        // Taken from numeric_limits because C++ applies the minus to a literal that is itself too
        // large for the type.
        QTest::newRow("smallest long")
            << "-9223372036854775808" << none
            << std::optional<qint64>(std::numeric_limits<qint64>::min()) << true;
        // Too large for both types but still made of digits, so looksWhole stays true.
        QTest::newRow("past the long") << "9223372036854775808" << none << none << true;
        // This is 2 to the power 64 plus 1. Arithmetic that wraps at 64 bits would turn it into 1
        // instead of refusing it.
        QTest::newRow("twenty digits") << "18446744073709551617" << none << none << true;
        QTest::newRow("empty") << "" << none << none << false;
        QTest::newRow("sign alone") << "-" << none << none << false;
        QTest::newRow("two signs") << "--5" << none << none << false;
        QTest::newRow("sign last") << "5-" << none << none << false;
        // Whole numbers are not trimmed, unlike the floating-point texts below, where " 1.3 "
        // passes.
        QTest::newRow("blank") << " 5" << none << none << false;
        QTest::newRow("point") << "5.0" << none << none << false;
        QTest::newRow("exponent") << "1e3" << none << none << false;
        // Unicode counts this character as a digit three, but here it must give no number.
        QTest::newRow("Arabic-Indic digit") << QString(QChar(0x0663)) << none << none << false;
    }

    void wholeNumbers()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, asInt);
        QFETCH(std::optional<qint64>, asLong);
        QFETCH(bool, looksWhole);
        QCOMPARE(javaWhole(text, JavaWhole::Int), asInt);
        QCOMPARE(javaWhole(text, JavaWhole::Long), asLong);
        // The full qualification is needed because the fetched column hides the function of the
        // same name.
        QCOMPARE(kolabrix::check::looksWhole(text), looksWhole);
        // The problem text follows the form alone: even "0" yields "outside", so it is meaningful
        // just for a text that javaWhole() has refused.
        QCOMPARE(wholeNumberProblem(text, JavaWhole::Int).startsWith(QStringLiteral("outside")),
                 looksWhole);
    }

    // What Double.parseDouble takes.
    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        // Blanks around the number, a trailing f or d and a hexadecimal form with a p exponent are
        // all part of Java's syntax.
        for (const char *yes : {"1.3", "-10", ".5", "5.", "1e3", "1.5E-2", "+2", " 1.3 ", "1.3f",
                                "2D", "NaN", "-Infinity", "0x1.8p1", "0X10P0"})
            QTest::newRow(yes) << QString::fromLatin1(yes) << true;
        // Near misses: "nan" has the wrong case, "0x10" lacks the p exponent and "1ff" has one
        // suffix too many.
        for (const char *no : {"", ".", "1,3", "1.3.4", "e3", "1e", "1.3x", "nan", "inf",
                               "0x10", "1 3", "+-1", "1ff"})
            QTest::newRow(no) << QString::fromLatin1(no) << false;
    }

    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QCOMPARE(isJavaDouble(text), number);
        // Hexadecimal texts are left out because they are recognised as numbers without being
        // converted.
        if (number && !text.contains(QLatin1String("0x"), Qt::CaseInsensitive))
            QVERIFY(javaDouble(text).has_value());
    }

    void numberValues()
    {
        QCOMPARE(javaDouble(u"1.3"), 1.3);
        // Blanks, exponent and suffix together: 25 times 0.1 gives 2.5.
        QCOMPARE(javaDouble(u" 25e-1d "), 2.5);
        QCOMPARE(javaDouble(u"-Infinity"), -qInf());
        // NaN is not equal even to itself, so it can't be compared with an expected value.
        QVERIFY(qIsNaN(*javaDouble(u"NaN")));
        // A valid number by its form, yet without a value, so an empty result does not prove that
        // the text is wrong.
        QCOMPARE(javaDouble(u"0x1.8p1"), std::nullopt);
        QCOMPARE(javaDouble(u"big"), std::nullopt);
    }

    void flags()
    {
        for (const char *yes : {"true", "false", "TRUE", "False", "tRuE"})
            QVERIFY2(isTrueOrFalse(QString::fromLatin1(yes)), yes);
        // "true " is refused because of its blank: flags are compared whole, without trimming.
        for (const char *no : {"", "yes", "1", "flase", "true ", "truee", "t"})
            QVERIFY2(!isTrueOrFalse(QString::fromLatin1(no)), no);
        // Has the length of "true" but a non-ASCII letter in third place, which ignoring case must
        // not turn into a u.
        QVERIFY(!isTrueOrFalse(QStringLiteral("tr\u00dce")));
    }
};

// No application object is created; these are plain functions on strings.
QTEST_APPLESS_MAIN(TestJavaValues)
#include "test_java_values.moc"
