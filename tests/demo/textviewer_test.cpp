// SPDX-License-Identifier: MIT
// The text viewer of "閲覧": the encoding and line ends it reads, what it
// shows of bytes no encoding decodes, and saving a changed text exactly in
// the file's own encoding; and when an external editor is used instead.
#include "textviewer.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "codepage.h"
#include "harness.h"
#include "textfile.h"

using namespace talvixvf;
using namespace talvixvf::testing;

namespace {

TextViewer* OpenViewer(Harness& h, const QString& file) {
  h.editor.chosen = false;
  h.program.View(nullptr, file);
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* viewer = qobject_cast<TextViewer*>(window); viewer && viewer->file() == file)
      return viewer;
  return nullptr;
}

// A file of `bytes` in a fresh folder, open in the viewer.
struct Viewed {
  QTemporaryDir dir;
  QString file;
  Harness h;
  TextViewer* viewer = nullptr;
  explicit Viewed(const QByteArray& bytes) : file(dir.filePath("viewed.txt")) {
    WriteAll(file, bytes);
    viewer = OpenViewer(h, file);
  }
};

// Types `text` at the end of the viewer's text.
void TypeAtEnd(TextViewer* viewer, const QString& text) {
  QTextCursor cursor = viewer->text()->textCursor();
  cursor.movePosition(QTextCursor::End);
  viewer->text()->setTextCursor(cursor);
  viewer->text()->insertPlainText(text);
}

}  // namespace

class TextViewerTest : public QObject {
  Q_OBJECT

 private slots:
  // clang-format off
  void decode_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<int>("lineEnd");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("escapes");
    const int sjis = int(Encoding::ShiftJis), euc = int(Encoding::EucJp),
              utf8 = int(Encoding::Utf8);
    QTest::newRow("Shift-JIS, CR LF")
        << QByteArray("\x93\xfa\x96\x7b\r\nabc\r\n") << sjis << int(LineEnd::CrLf)
        << U("日本\nabc\n") << 0;
    QTest::newRow("EUC-JP, LF") << QByteArray("\xc6\xfc\xcb\xdc\n\x8e\xb1\n") << euc
                                << int(LineEnd::Lf) << U("日本\nｱ\n") << 0;
    QTest::newRow("UTF-8, CR") << QByteArray("\xe6\x97\xa5\xe6\x9c\xac\rx") << utf8
                               << int(LineEnd::Cr) << U("日本\nx") << 0;
    QTest::newRow("plain ASCII reads as Shift-JIS, no line end")
        << QByteArray("a,b") << sjis << int(LineEnd::None) << U("a,b") << 0;
    QTest::newRow("half-width katakana in Shift-JIS")
        << QByteArray("\xb1\xb2\xb3\r\n") << sjis << int(LineEnd::CrLf) << U("ｱｲｳ\n") << 0;
    QTest::newRow("bytes no encoding decodes show as escapes")
        << QByteArray("\x93\xfa\xff\xfd\r\n") << sjis << int(LineEnd::CrLf)
        << U("日\\xFF\\xFD\n") << 2;
    QTest::newRow("a lead byte at the end")
        << QByteArray("\x93\xfa\x93") << sjis << int(LineEnd::None) << U("日\\x93") << 1;
  }
  // clang-format on
  void decode() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(int, lineEnd);
    QFETCH(QString, text);
    QFETCH(int, escapes);
    const DecodedText decoded = DecodeText(bytes);
    QCOMPARE(int(decoded.encoding), encoding);
    QCOMPARE(int(decoded.lineEnd), lineEnd);
    QCOMPARE(decoded.text, text);
    QCOMPARE(decoded.escapes, escapes);
    // Saved unchanged, the text gives the file's bytes back.
    const EncodedText encoded =
        EncodeText(decoded.text, decoded.encoding, decoded.lineEnd, decoded.escapes > 0);
    QVERIFY(!encoded.missing);
    QCOMPARE(encoded.bytes, bytes);
  }

  void aCharacterTheEncodingLacksIsNamed() {
    const EncodedText encoded = EncodeText(U("日本€x"), Encoding::ShiftJis, LineEnd::CrLf, false);
    QCOMPARE(encoded.missing, std::optional<char32_t>(U'€'));
    QVERIFY(encoded.bytes.isEmpty());
    QVERIFY(!EncodeText(U("日本€x"), Encoding::Utf8, LineEnd::Lf, false).missing);
  }

  // The samples in their encodings; an edited copy saved byte for byte in
  // that encoding and with its line ends.
  // clang-format off
  void samplesOpenAndSaveExactly_data() {
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QByteArray>("added");  // "追記　ｱ1" and a line end, as saved
    QTest::newRow("data1.txt") << "data1.txt" << "Shift-JIS (CP932)  CR LF"
                               << QByteArray("\x92\xc7\x8b\x4c\x81\x40\xb1\x31\r\n");
    QTest::newRow("data9.txt") << "data9.txt" << "EUC-JP  LF"
                               << QByteArray("\xc4\xc9\xb5\xad\xa1\xa1\x8e\xb1\x31\n");
    QTest::newRow("EUC1.TXT") << "EUC1.TXT" << "EUC-JP  LF"
                              << QByteArray("\xc4\xc9\xb5\xad\xa1\xa1\x8e\xb1\x31\n");
  }
  // clang-format on
  void samplesOpenAndSaveExactly() {
    QFETCH(QString, sample);
    QFETCH(QString, status);
    QFETCH(QByteArray, added);
    QTemporaryDir dir;
    const QString copy = dir.filePath(sample);
    const QByteArray original = ReadAll(QStringLiteral(TALVIXVF_SAMPLES "/") + sample);
    QVERIFY(!original.isEmpty());
    WriteAll(copy, original);
    Harness h;
    TextViewer* viewer = OpenViewer(h, copy);
    QVERIFY(viewer);
    QCOMPARE(viewer->status(), status);
    QVERIFY(!viewer->text()->isReadOnly());
    QVERIFY(!viewer->text()->toPlainText().contains(QChar(0xFFFD)));
    // Nothing changed: nothing is saved.
    QVERIFY(!viewer->Save());
    QCOMPARE(ReadAll(copy), original);
    TypeAtEnd(viewer, U("追記　ｱ1\n"));
    QVERIFY(viewer->Save());
    QCOMPARE(ReadAll(copy), original + added);
    QVERIFY(h.user.boxes.empty());
    // Saved: closing asks nothing.
    viewer->close();
    QVERIFY(h.user.questions.empty());
  }

  void escapesGoBackAsTheirBytes() {
    Viewed v(QByteArray("ab\x93\xfa\xff\r\ncd\r\n"));
    QVERIFY(v.viewer);
    QCOMPARE(v.viewer->text()->toPlainText(), U("ab日\\xFF\ncd\n"));
    TypeAtEnd(v.viewer, "e");
    QVERIFY(v.viewer->Save());
    QCOMPARE(ReadAll(v.file), QByteArray("ab\x93\xfa\xff\r\ncd\r\ne"));
  }

  // A file whose own text reads like an escape is shown, never saved.
  void ambiguousEscapesAreOnlyShown() {
    Viewed v(QByteArray("\\xFF \xff\r\n"));
    QVERIFY(v.viewer);
    QVERIFY(v.viewer->text()->isReadOnly());
    QVERIFY(!v.viewer->Save());
  }

  void aCharacterTheFileCannotHoldIsNotSaved() {
    Viewed v(QByteArray("\x93\xfa\r\n"));
    TypeAtEnd(v.viewer, U("€"));
    QVERIFY(!v.viewer->Save());
    QCOMPARE(ReadAll(v.file), QByteArray("\x93\xfa\r\n"));
    QCOMPARE(v.h.user.boxes.size(), size_t(1));
    QVERIFY(v.h.user.boxes[0].box.text.contains(U("「€」")));
    // Closing with the change unsaved asks first; "no" keeps the window.
    QVERIFY(!v.viewer->close());
    QCOMPARE(v.h.user.questions.size(), size_t(1));
    v.h.user.confirms = true;
    QVERIFY(v.viewer->close());
  }

  // A link is followed: the file it names gets the text, the link stays.
  void savingThroughALinkKeepsTheLink() {
    QTemporaryDir dir;
    const QString file = dir.filePath("real.txt"), link = dir.filePath("link.txt");
    WriteAll(file, QByteArray("a\n"));
    QFile::setPermissions(
        file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    const QFileDevice::Permissions before = QFileInfo(file).permissions();
    QVERIFY(QFile::link(file, link));
    Harness h;
    TextViewer* viewer = OpenViewer(h, link);
    TypeAtEnd(viewer, "b");
    QVERIFY(viewer->Save());
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(ReadAll(file), QByteArray("a\nb"));
    QCOMPARE(QFileInfo(file).permissions(), before);
  }

  void aFileThatCannotBeReadIsReported() {
    Harness h;
    QVERIFY(!OpenViewer(h, QStringLiteral("/nonexistent/none.txt")));
    QCOMPARE(h.user.boxes.size(), size_t(1));
    QVERIFY(h.user.boxes[0].box.text.contains(QStringLiteral("/nonexistent/none.txt")));
    // An empty field names no file.
    QVERIFY(!OpenViewer(h, QString()));
    QCOMPARE(h.user.boxes.size(), size_t(2));
    QCOMPARE(h.user.boxes[1].box.text, U("ファイル名が指定されていません."));
  }

  // The external editor only when chosen: $VISUAL or $EDITOR (the stand-in
  // by default), or named in the viewer, which the program then keeps.
  void theExternalEditorOnlyWhenChosen() {
    Harness h;
    QWidget* sele = h.OpenFromMenu("FileMain", 8, "Sele");
    h.editor.chosen = false;
    Harness::SetField(sele, 0, QStringLiteral(TALVIXVF_SAMPLES "/data12.txt"));
    Harness::Press(sele, "command1", 2);
    QVERIFY(h.editor.opened.empty());
    TextViewer* viewer = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* found = qobject_cast<TextViewer*>(window)) viewer = found;
    QVERIFY(viewer);
    viewer->findChild<QLineEdit*>("editorCommand")->setText(QStringLiteral("sh -c"));
    viewer->OpenInEditor();
    QCOMPARE(h.editor.choices.size(), size_t(1));
    QCOMPARE(h.editor.choices[0].arguments, QStringList{"-c"});
    QCOMPARE(h.editor.opened, std::vector<QString>{viewer->file()});
    // From now on "閲覧" starts that editor.
    Harness::Press(sele, "command1", 2);
    QCOMPARE(h.editor.opened.size(), size_t(2));
  }
};

QTEST_MAIN(TextViewerTest)
#include "textviewer_test.moc"
