// SPDX-License-Identifier: MIT
// The declaration table: its lines, how arguments cross, the result widths,
// and the real library through the real table.
#include "declarations.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "codepage.h"
#include "harness.h"
#include "standins.h"

using namespace talvixvf;
using namespace talvixvf::testing;

// Checks how a declared name becomes a library call: its table line gives the argument kinds and
// area sizes, PrepareArguments turns the caller's values into bytes and numbers, and the result is
// narrowed to the declared width. The first slots look at the table and at prepared arguments
// alone, one uses RecordingDeclarations with scripted results, and the later ones call the built
// library through LibraryDeclarations. The two metatype declarations let QFETCH carry vectors.
// Each slot that makes calls builds its own call object, so the slots do not depend on their
// order.
Q_DECLARE_METATYPE(std::vector<talvixvf::ArgSpec>)
Q_DECLARE_METATYPE(std::vector<talvixvf::Argument>)

namespace {

// Kinds as the windows' table writes them.
constexpr ArgSpec T{ArgKind::Text}, F{ArgKind::FileName}, S{ArgKind::Short}, L{ArgKind::Long};
// The size belongs to the expectation, since everyLineOfTheTable compares it as well: an area
// declared with 1024 bytes where 1025 is expected fails.
constexpr ArgSpec A256{ArgKind::Area, 256}, A1024{ArgKind::Area, 1024}, A1025{ArgKind::Area, 1025};

}  // namespace

class DeclarationsTest : public QObject {
  Q_OBJECT
 private slots:
  void everyLineOfTheTable_data() {
    QTest::addColumn<QString>("declared");
    QTest::addColumn<std::vector<ArgSpec>>("kinds");
    QTest::addColumn<int>("bits");
    // The name is both the row's tag and the key that is looked up. The width defaults to 16
    // because only QuoteFiles passes another one.
    auto row = [](const char* name, std::vector<ArgSpec> kinds, int bits = 16) {
      QTest::newRow(name) << QString::fromLatin1(name) << kinds << bits;
    };
    row("AddFiles", {F, F, F, S, S});
    row("after", {T, T, A256});
    row("ASC2ebc", {T, A256});
    row("before", {T, T, A256});
    row("CutColFiles", {F, F, S, S});
    row("Dextract", {F, F, S, S});
    row("EBC2ASC", {T, A256});
    row("EditFiles", {F, F, T, T});
    row("entryname", {T, A256, S});
    row("EUC2SJ", {T, A256});
    row("Exists", {F, S});
    row("EXtract", {S, S, T, A256});
    row("Purge", {F, F, S});
    row("QuoteFiles", {F, F, T, S, S, S}, 32);
    row("RenameFiles", {F, F});
    row("ScopeFiles", {F, F, S, S, S, S, S});
    row("SelectFiles", {F, L, A1024});
    row("SJ2EUC", {T, A256});
    row("StandardDev", {F, A1025});
    row("Statistic", {T, A1025, A1025, S, S});
    row("Types", {T});
    row("UnixDos", {F, F, S});
  }
  void everyLineOfTheTable() {
    QFETCH(QString, declared);
    QFETCH(std::vector<ArgSpec>, kinds);
    QFETCH(int, bits);
    const Declaration* line = FindDeclaration(declared.toStdString());
    // FindDeclaration gives null for an unknown name, so this must come before the line is
    // dereferenced.
    QVERIFY(line);
    const auto arguments = DeclaredArguments(*line);
    // Comparing the sizes first keeps the loop's index inside both vectors, as a failed QCOMPARE
    // leaves the slot.
    QCOMPARE(arguments.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) {
      QCOMPARE(int(arguments[i].kind), int(kinds[i].kind));
      QCOMPARE(arguments[i].size, kinds[i].size);
    }
    QCOMPARE(DeclaredResultBits(*line), bits);
  }

  void theTableHasTwentyTwoNamesAndNoOthers() {
    QCOMPARE(DeclaredNames().size(), size_t(22));
    // SELECTFILES is in the list because lookup goes by the declared spelling, SelectFiles; the
    // exported upper-case name must not be found.
    for (const char* absent : {"HighByte", "LowByte", "PackInt", "InsColFiles", "SELECTFILES"})
      QVERIFY2(!FindDeclaration(absent), absent);
  }

  void exportNames_data() {
    QTest::addColumn<QString>("declared");
    QTest::addColumn<QString>("exported");
    QTest::newRow("mixed case") << "SelectFiles"
                                << "SELECTFILES";
    QTest::newRow("lower case") << "entryname"
                                << "ENTRYNAME";
    QTest::newRow("two capitals") << "EXtract"
                                  << "EXTRACT";
    QTest::newRow("digits") << "ASC2ebc"
                            << "ASC2EBC";
  }
  void exportNames() {
    QFETCH(QString, declared);
    QFETCH(QString, exported);
    // The exported name is the declared one in capitals, with digits left alone: ASC2ebc becomes
    // ASC2EBC.
    QCOMPARE(QString::fromStdString(ExportName(declared.toStdString())), exported);
  }

  void argumentsCrossInTheirEncodings() {
    PreparedCall call;
    const QString name = QString::fromUtf8("日本語.txt");
    QVERIFY(PrepareArguments(
        *FindDeclaration("EditFiles"),
        {name, QStringLiteral("out.txt"), QString::fromUtf8("置換"), QString::fromUtf8("한")},
        call));
    QCOMPARE(call.bytes.size(), size_t(4));
    QCOMPARE(call.bytes[0], name.toUtf8());  // file names are not converted
    QCOMPARE(call.bytes[2], QByteArray("\x92\x75\x8A\xB7"));
    // The hangul syllable has no CP932 code. Preparing the arguments still succeeds and passes a
    // question mark.
    QCOMPARE(call.bytes[3], QByteArray("?"));
  }

  void areasAreZeroFilledAtTheirPlaces() {
    PreparedCall call;
    // The caller gives three values for five declared arguments, because areas are created and not
    // passed. Bytes and numbers are both indexed by declared position: the text is at 0, the areas
    // at 1 and 2, the numbers at 3 and 4.
    QVERIFY(PrepareArguments(*FindDeclaration("Statistic"),
                             {QStringLiteral("1,2"), std::int32_t(1), std::int32_t(1)}, call));
    QCOMPARE(call.bytes[1], QByteArray(1025, '\0'));
    QCOMPARE(call.bytes[2], QByteArray(1025, '\0'));
    QCOMPARE(call.numbers[3], 1);
    QCOMPARE(call.numbers[4], 1);
  }

  void rawBytesPassUnchanged() {
    PreparedCall call;
    // The length is explicit because the constructor would otherwise stop at the NUL: 12
    // characters, the NUL and 4 more make 17. Raw bytes must keep what follows the NUL.
    const QByteArray area("12.300,4.500\0junk", 17);
    QVERIFY(PrepareArguments(*FindDeclaration("EXtract"), {std::int32_t(1), std::int32_t(2), area},
                             call));
    QCOMPARE(call.bytes[2], area);
  }

  void argumentsThatDoNotFitAreRefused_data() {
    QTest::addColumn<QString>("declared");
    QTest::addColumn<std::vector<Argument>>("arguments");
    // Purge declares two file names and a number, so two values are one short; Types declares a
    // single text, so two are one too many.
    QTest::newRow("too few") << "Purge"
                             << std::vector<Argument>{QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("too many") << "Types"
                              << std::vector<Argument>{QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("number for a text") << "Types" << std::vector<Argument>{std::int32_t(1)};
    QTest::newRow("text for a number")
        << "Exists" << std::vector<Argument>{QStringLiteral("a"), QStringLiteral("1")};
  }
  void argumentsThatDoNotFitAreRefused() {
    QFETCH(QString, declared);
    QFETCH(std::vector<Argument>, arguments);
    PreparedCall call;
    QVERIFY(!PrepareArguments(*FindDeclaration(declared.toStdString()), arguments, call));
  }

  void resultsAreReadAtTheirDeclaredWidth_data() {
    QTest::addColumn<QString>("declared");
    QTest::addColumn<int>("returned");
    QTest::addColumn<int>("seen");
    // 70000 - 65536 = 4464 is the low half. In the next row 65535 has all 16 low bits set, which
    // reads as -1 because the half is signed.
    QTest::newRow("16 bits: the low half") << "CutColFiles" << 70000 << 4464;
    QTest::newRow("16 bits: negative low half") << "Dextract" << 65535 << -1;
    QTest::newRow("QuoteFiles keeps 32 bits") << "QuoteFiles" << 70000 << 70000;
  }
  void resultsAreReadAtTheirDeclaredWidth() {
    QFETCH(QString, declared);
    QFETCH(int, returned);
    QFETCH(int, seen);
    RecordingDeclarations calls;
    calls.Script(declared.toStdString(), {returned, {}});
    // QuoteFiles takes three strings and three numbers, while CutColFiles and Dextract both take
    // two names and two numbers, so one list serves those two.
    const std::vector<Argument> arguments =
        declared == "QuoteFiles"
            ? std::vector<Argument>{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("C"),
                                    std::int32_t(1),     std::int32_t(1),     std::int32_t(0)}
            : std::vector<Argument>{QStringLiteral("a"), QStringLiteral("b"), std::int32_t(1),
                                    std::int32_t(1)};
    QCOMPARE(calls.Call(declared.toStdString(), arguments).value, seen);
    // The value comes from the script, so this is the check that the argument lists built above
    // match the declarations.
    QVERIFY(calls.calls().back().fits);
  }

  // The real library through the real table.
  void selectFilesReadsAShiftJisRecord() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QString::fromUtf8("記録.txt"));
    WriteAll(file, QByteArray("first\r\n\x93\xFA\x96\x7B,abc\r\nthird\r\n"));
    LibraryDeclarations calls({QStringLiteral(TALVIXF_LIBRARY_FILE)});
    const CallResult result = calls.Call("SelectFiles", {file, std::int32_t(2)});
    // The result is the record's length in bytes: two kanji of two bytes each plus ",abc" make 8.
    // Record 2 is the second line, so SelectFiles counts from 1.
    QCOMPARE(result.value, 8);
    QCOMPARE(result.areas.size(), size_t(1));
    // The area comes back at its full declared size, and AreaText cuts it at the first NUL.
    QCOMPARE(result.areas[0].size(), 1024);
    QCOMPARE(AreaText(result.areas[0]), QString::fromUtf8("日本,abc"));
    QVERIFY(result.called());
  }

  void editFilesReplacesShiftJisText() {
    QTemporaryDir dir;
    WriteAll(dir.filePath("in.txt"), ToShiftJis(QString::fromUtf8("価格99円\r\n99と99\r\n")));
    LibraryDeclarations calls({QStringLiteral(TALVIXF_LIBRARY_FILE)});
    const CallResult result =
        calls.Call("EditFiles", {dir.filePath("in.txt"), dir.filePath("out.txt"),
                                 QStringLiteral("99"), QString::fromUtf8("<置換>")});
    // One match in the first line and two in the second: the result counts replacements, not
    // lines.
    QCOMPARE(result.value, 3);
    QCOMPARE(ReadAll(dir.filePath("out.txt")),
             ToShiftJis(QString::fromUtf8("価格<置換>円\r\n<置換>と<置換>\r\n")));
  }

  void existsFindsADirectoryByItsUtf8Name() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QString::fromUtf8("資料")));
    LibraryDeclarations calls({QStringLiteral(TALVIXF_LIBRARY_FILE)});
    // The same directory is asked for twice. With 4 it is found, which gives 0; with 1 the answer
    // is -1.
    QCOMPARE(calls.Call("Exists", {dir.filePath(QString::fromUtf8("資料")), std::int32_t(4)}).value,
             0);
    QCOMPARE(calls.Call("Exists", {dir.filePath(QString::fromUtf8("資料")), std::int32_t(1)}).value,
             -1);
  }

  // Without a library beside the program, the search path finds it (the
  // test program's run path holds the build tree's library folder).
  void theLibraryIsFoundByName() {
    LibraryDeclarations calls;
    const CallResult result = calls.Call("Exists", {QStringLiteral("/"), std::int32_t(4)});
    QCOMPARE(result.value, 0);
    QVERIFY(result.called());
  }

  void anEntryThatCannotBeBoundIsReported() {
    LibraryDeclarations calls({QStringLiteral(TALVIXF_LIBRARY_FILE)});
    // A failed binding still yields a usable result: value 0 and one zero-filled area of the
    // declared 256 bytes, so a caller may read areas[0] without testing first. The failure text
    // names the library and the exported name.
    const CallResult result = calls.Call("ASC2ebc", {QStringLiteral("abc")});
    QCOMPARE(result.value, 0);
    QCOMPARE(result.areas, std::vector<QByteArray>{QByteArray(256, '\0')});
    QVERIFY(result.failure.contains(QLatin1String(kLibraryName)));
    QVERIFY(result.failure.contains(QLatin1String("ASC2EBC")));
    // The program goes on: the next call binds as usual.
    const CallResult next = calls.Call("Exists", {QStringLiteral("/"), std::int32_t(4)});
    QCOMPARE(next.value, 0);
    // Exists returns 0 on success, the same value a failed call carries, so only called() tells
    // the two apart.
    QVERIFY(next.called());
  }

  void aLibraryThatCannotBeLoadedIsReported() {
    LibraryDeclarations calls({QStringLiteral("/nonexistent/libtalvixf.so.1")});
    // The second round shows that a library that failed to load is reported on later calls too,
    // not just on the first.
    for (int attempt = 1; attempt <= 2; ++attempt) {
      const CallResult result = calls.Call("SelectFiles", {QStringLiteral("a"), std::int32_t(1)});
      QCOMPARE(result.value, 0);
      QCOMPARE(result.areas, std::vector<QByteArray>{QByteArray(1024, '\0')});
      QVERIFY(result.failure.contains(QLatin1String(kLibraryName)));
      QVERIFY(result.failure.contains(QLatin1String("SELECTFILES")));
    }
  }
};

// No widgets are used, so a core application without a display is enough.
QTEST_GUILESS_MAIN(DeclarationsTest)
#include "declarations_test.moc"
