/*
 * Tests reading and writing of templates. readDocument turns text into a TEditPanels with its
 * fields, parseXml and serializeXml give the bare element tree, and writeDocumentOnSkeleton writes
 * a document back over the skeleton. Helpers build documents from property and field elements in
 * the written form, so each test states only the fields it needs. Each row of a _data slot runs
 * once through the slot of the same name. initTestCase registers the test kinds before anything is
 * read, and cleanup requires the design registry to be empty after each test, so every document a
 * test reads must be destroyed before it returns.
 */
#include <QBuffer>
#include <QImage>
#include <QtTest>

#include <algorithm>
#include <ctime>

#include "core/base64.h"
#include "core/ids.h"
#include "document/control_registry.h"
#include "document/document_error.h"
#include "document/document_reader.h"
#include "document/document_writer.h"
#include "document/edit_panels.h"
#include "document/picture_limits.h"
#include "document/xml_tree.h"
#include "test_field.h"
#include "testsupport/document_skeleton.h"
#include "testsupport/picture_fixtures.h"

using namespace op;
using test::TTestField;
using testsupport::pictureAnnouncing;

namespace {

// Wraps the field elements in the Root and TEditPanels elements and puts a Title of "T" after
// them. The declared encoding goes into the XML declaration and is gb2312 unless given. For
// example, documentText("") gives a document with no fields whose Title reads T.
QString documentText(const QString &fieldElements, const QString &declaration = QStringLiteral("gb2312")) {
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"%1\" ?>\r\n<Root ver=\"1.0\">"
             "<TEditPanels TYPE=\"CLASS\">%2<Title VALUE=\"T\" TYPE=\"CHAR\"/></TEditPanels></Root>")
      .arg(declaration, fieldElements);
}

// Builds one property element in the written form, with VALUE before TYPE. The value goes in as it
// is, so callers pass text that is already escaped, as the entity rows do.
QString prop(const QString &name, const QString &value, const QString &type) {
  return QStringLiteral("<%1 VALUE=\"%2\" TYPE=\"%3\"/>").arg(name, value, type);
}

// Builds a field element marked CLASS whose children are the given property elements. An empty
// string gives an empty field.
QString fieldElement(const QString &className, const QString &properties) {
  return QStringLiteral("<%1 TYPE=\"CLASS\">%2</%1>").arg(className, properties);
}

// Collects the test fields under the document by type, so fields of other kinds, such as
// TPlainField, are not counted.
QList<TTestField *> testFields(TEditPanels &document) {
  return document.findChildren<TTestField *>();
}

// Encodes a 16 x 8 red picture in the given Qt image format. Tests cut or convert these bytes and
// compare the panel size with 16 x 8.
QByteArray imageBytes(const char *format) {
  QImage image(16, 8, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// Processor time of the calling thread in milliseconds: seconds times 1000 plus nanoseconds over
// 1e6. For example, 2 s and 500000 ns give 2000.5 ms. Work on other threads does not move it.
double threadProcessorMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Reads a document of `count` fields, each with its own name, identity and number, three times; checks that
// every field came back whole and gives the least processor time a reading took.
void readManyFields(int count, double &leastMs) {
  QString fields;
  QStringList ids;
  // Each field gets a fresh identity from getId, kept in ids at the field's index, and a name and
  // Count equal to that index, so every field can be checked one by one afterwards.
  for (int i = 0; i < count; ++i) {
    ids << getId();
    fields += fieldElement("TTestField", prop("ControlName", QStringLiteral("Field%1").arg(i), "CHAR") +
                                             prop("ControlId", ids.last(), "CHAR") +
                                             prop("Count", QString::number(i), "NUM"));
  }
  // The text is built once, outside the timed part, so only the reading is measured.
  const QString text = documentText(fields);
  for (int run = 0; run < 3; ++run) {
    const double start = threadProcessorMs();
    auto document = readDocument(text);
    const double spent = threadProcessorMs() - start;
    // The first run sets leastMs outright, because the caller's value is not a reading. Later runs
    // keep the smaller time.
    leastMs = run == 0 ? spent : std::min(leastMs, spent);
    const auto built = testFields(*document);
    QCOMPARE(built.size(), count);
    QCOMPARE(built.last()->name(), QStringLiteral("Field%1").arg(count - 1));
    // Looking up the middle identity in the design registry must give the middle field, which
    // shows that the registry holds the fields just read.
    QCOMPARE(designRegistry().findById(ids[count / 2]), built[count / 2]);
    // The set's size equals count only if no two fields share a name.
    QSet<QString> names;
    for (int i = 0; i < count; ++i) {
      QCOMPARE(built[i]->GetID(), ids[i]);
      QCOMPARE(built[i]->count, i);
      names.insert(built[i]->name());
    }
    QCOMPARE(names.size(), count);
  }
}

}  // namespace

// Each private slot is one test. A slot ending in _data supplies rows, and each row runs once
// through the slot of the same name without the suffix.
class TestDocumentIo : public QObject {
  Q_OBJECT

 private slots:
  // Registers the test field kinds so the reader can build TTestField and TPlainField, and turns
  // on design mode once, before any test runs.
  void initTestCase() {
    test::registerTestKinds();
    setDesignMode(true);
  }
  // Runs after each test. Every field a test created must have left the design registry, so
  // documents and fields have to be destroyed before the test function returns.
  void cleanup() { QCOMPARE(designRegistry().fields().size(), 0); }

  // Texts that are not a document at all. readDocument returns nullptr for them rather than
  // raising a DocumentError.
  void readReturnsNothing_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("blank") << QStringLiteral("  \r\n ");
    QTest::newRow("root without children") << QStringLiteral("<?xml version=\"1.0\"?><Root ver=\"1.0\"/>");
    QTest::newRow("first child not CLASS")
        << QStringLiteral("<Root><TEditPanels TYPE=\"CHAR\"><Title VALUE=\"x\" TYPE=\"CHAR\"/></TEditPanels></Root>");
    QTest::newRow("first child without TYPE") << QStringLiteral("<Root><TEditPanels/></Root>");
  }
  void readReturnsNothing() {
    QFETCH(QString, text);
    QVERIFY(readDocument(text) == nullptr);
  }

  // The encoding named in the declaration does not stop reading, even a name no codec knows,
  // because the text reaches the reader already as a QString.
  void anyDeclaredEncodingIsAccepted_data() {
    QTest::addColumn<QString>("encoding");
    QTest::newRow("gb2312") << QStringLiteral("gb2312");
    QTest::newRow("utf-8") << QStringLiteral("UTF-8");
    QTest::newRow("unknown") << QStringLiteral("x-made-up");
  }
  void anyDeclaredEncodingIsAccepted() {
    QFETCH(QString, encoding);
    auto document = readDocument(documentText(QString(), encoding));
    QVERIFY(document);
    QCOMPARE(document->Title(), QStringLiteral("T"));
  }

  void malformedTextRaisesParserMessage() {
    const QString text = QStringLiteral("<Root>\r\n<TEditPanels TYPE=\"CLASS\">\r\n</Root>");
    try {
      readDocument(text);
      QFAIL("no error raised");
    } catch (const DocumentError &error) {
      QVERIFY2(error.message().contains(QStringLiteral("行: 3")), qPrintable(error.message()));
      QVERIFY(!error.message().startsWith(QStringLiteral("\r\n")));
    }
  }

  // Documents the reader refuses with the parser's message (what is wrong, line and column), never a crash.
  void refusedDocumentRaisesParserMessage_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QString panels =
        QStringLiteral("<TEditPanels TYPE=\"CLASS\"><Title VALUE=\"T\" TYPE=\"CHAR\"/></TEditPanels>");
    // The root must be named exactly Root. Another name, the same name in another case, or a field
    // element at the top is refused with a message naming Root.
    QTest::newRow("root Foo") << QStringLiteral("<Foo>%1</Foo>").arg(panels) << QStringLiteral("Root");
    QTest::newRow("root in another case") << QStringLiteral("<ROOT>%1</ROOT>").arg(panels) << QStringLiteral("Root");
    QTest::newRow("root is a field") << fieldElement(QStringLiteral("TTestField"), QString()) << QStringLiteral("Root");
    // nested(n) puts n elements named a inside Root, so the innermost a sits at depth n + 1.
    // nested(64) therefore reaches 65 levels, one beyond the 64 that nestingUpToTheLimitIsRead
    // accepts.
    const auto nested = [](int depth) {
      return QStringLiteral("<Root>") + QStringLiteral("<a>").repeated(depth) + QStringLiteral("</a>").repeated(depth) +
             QStringLiteral("</Root>");
    };
    QTest::newRow("65 levels") << nested(64) << QStringLiteral("嵌套");
    // 30000 levels must give the same nesting message, not a crash.
    QTest::newRow("30000 levels") << nested(30000) << QStringLiteral("嵌套");
    const QString field = QStringLiteral(
        "<TEditPanels TYPE=\"CLASS\"><TTestField TYPE=\"CLASS\">%1</TTestField>"
        "</TEditPanels>");
    // root wraps the given text inside one TTestField within the panels, so each row below breaks
    // exactly one rule of XML syntax in an otherwise well-formed document.
    const auto root = [&field](const QString &inner) {
      return QStringLiteral("<Root>%1</Root>").arg(field.arg(inner));
    };
    // An empty expected text only asks for the line and column part, which every row must carry.
    QTest::newRow("duplicate attribute") << root("<Caption VALUE=\"a\" VALUE=\"b\"/>") << QString();
    QTest::newRow("attributes not apart") << root("<Caption VALUE=\"a\"TYPE=\"CHAR\"/>") << QString();
    QTest::newRow("undefined entity") << root("<Caption VALUE=\"&nbsp;\"/>") << QString();
    QTest::newRow("reference to no character") << root("<Caption VALUE=\"&#0;\"/>") << QString();
    QTest::newRow("< in a value") << root("<Caption VALUE=\"a<b\"/>") << QString();
    QTest::newRow("unquoted value") << root("<Caption VALUE=a/>") << QString();
    QTest::newRow("wrong end tag") << root("<Caption></caption>") << QString();
    // Anything after the root element closes is refused, whether text or a second root.
    QTest::newRow("text after the root") << root(QString()) + QStringLiteral("x") << QString();
    QTest::newRow("second root") << root(QString()) + QStringLiteral("<Root/>") << QString();
    // Documents cut off inside an element are refused too. Cut off 30000 levels deep, the message
    // still names the nesting.
    QTest::newRow("unclosed field") << QStringLiteral("<Root><TEditPanels TYPE=\"CLASS\"><TTestField>") << QString();
    QTest::newRow("30000 levels unclosed")
        << QStringLiteral("<Root>") + QStringLiteral("<a>").repeated(30000) << QStringLiteral("嵌套");
  }
  void refusedDocumentRaisesParserMessage() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    try {
      readDocument(text);
      QFAIL("no error raised");
    } catch (const DocumentError &error) {
      // Every refusal carries the parser's message, then a line break and the line number.
      QVERIFY2(error.message().contains(expected), qPrintable(error.message()));
      QVERIFY2(error.message().contains(QStringLiteral("\r\n行: ")), qPrintable(error.message()));
    }
  }

  // Element trees of documents in the plain written form and in the forms other writers produce (entities,
  // character references, single quotes, blanks around "=", comments and text): the same tree as when a
  // comment before the root makes the whole document go through the general reader.
  void elementTreeOfWellFormedDocuments_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("value");  // VALUE of the first property of the first field
    // The Caption comes before Count, so the first child of the field holds the VALUE under test.
    const QString field = QStringLiteral("<TTestField TYPE=\"CLASS\">%1<Count VALUE=\"1\" TYPE=\"NUM\"/></TTestField>");
    QTest::newRow("plain") << field.arg(prop("Caption", "abc", "CHAR")) << "abc";
    // The five predefined entities decode to & < > " and '.
    QTest::newRow("entities") << field.arg(prop("Caption", "a&amp;b&lt;c&gt;&quot;&apos;", "CHAR")) << "a&b<c>\"'";
    // Decimal and hexadecimal references, including 0x1F600 beyond the basic plane, which becomes
    // a surrogate pair in the QString.
    QTest::newRow("character references") << field.arg(prop("Caption", "&#13;&#10;&#9;&#x41;&#20013;&#x1F600;", "CHAR"))
                                          << QStringLiteral("\r\n\tA中") + QString::fromUcs4(U"\U0001F600");
    QTest::newRow("long Chinese value") << field.arg(prop("Caption", QStringLiteral("收货人地址").repeated(20), "CHAR"))
                                        << QStringLiteral("收货人地址").repeated(20);
    QTest::newRow("single quotes, blanks around =")
        << field.arg(QStringLiteral("<Caption  VALUE = 'x\"y'\r\n TYPE='CHAR' />")) << "x\"y";
    // A literal CR LF and a tab inside an attribute value each come out as one blank, following
    // XML attribute-value normalisation, so a, CR LF, b, tab, c gives "a b c".
    QTest::newRow("literal line break normalised")
        << field.arg(QStringLiteral("<Caption VALUE=\"a\r\nb\tc\" TYPE=\"CHAR\"/>")) << "a b c";
    QTest::newRow("comment between fields")
        << field.arg(prop("Caption", "c", "CHAR")) + QStringLiteral("<!-- note -->") << "c";
    QTest::newRow("text inside a field") << field.arg(prop("Caption", "t", "CHAR") + QStringLiteral("text")) << "t";
    QTest::newRow("empty value") << field.arg(prop("Caption", "", "CHAR")) << "";
    // Blanks are allowed before the > of an end tag, here one blank and one CR LF.
    QTest::newRow("end tags with blanks") << QStringLiteral(
                                                 "<TTestField TYPE=\"CLASS\"><Caption VALUE=\"e\" "
                                                 "TYPE=\"CHAR\"></Caption ></TTestField\r\n>")
                                          << "e";
  }
  void elementTreeOfWellFormedDocuments() {
    QFETCH(QString, body);
    QFETCH(QString, value);
    const QString text = documentText(body);
    const XmlDocument xml = parseXml(text);
    // The path goes Root, then TEditPanels, then the first field, then its first property.
    const XmlElement &first = xml.root.children.first().children.first().children.first();
    QCOMPARE(first.attribute("VALUE"), value);
    // Inserting an empty comment before <Root sends the same text through the general reader. Both
    // trees must serialise alike and report the same root line; the comment adds no line break, so
    // the line numbers match.
    const QString general = QString(text).insert(text.indexOf(QStringLiteral("<Root")), QStringLiteral("<!---->"));
    const XmlDocument reference = parseXml(general);
    QCOMPARE(serializeXml(xml), serializeXml(reference));
    QCOMPARE(xml.rootLine, reference.rootLine);
  }

  // A template read directly and the same template read by the general reader (a comment before the root
  // sends it there) give the same document: the same text written back and the same warnings.
  void directAndGeneralReadingGiveTheSameDocument_data() {
    QTest::addColumn<QString>("fields");
    // Two fixed identities differing only in their last character. field() names each field
    // "Field" plus that character, so a gives Field1 and b gives Field2.
    const QString a = QStringLiteral("0123456789ABCDEF0123456789ABCDE1");
    const QString b = QStringLiteral("0123456789ABCDEF0123456789ABCDE2");
    // a field read without a component name gets a fresh one: every field here has its own
    const auto field = [](const QString &id, const QString &properties) {
      return fieldElement("TTestField", prop("ControlName", QStringLiteral("Field") + id.right(1), "CHAR") +
                                            prop("ControlId", id, "CHAR") + properties);
    };
    QTest::newRow("plain") << field(a, prop("Caption", "abc", "CHAR") + prop("Count", "3", "NUM") +
                                           prop("Ratio", "0.5", "FLOAT") + prop("Flag", "True", "ENUM"));
    QTest::newRow("references and characters beyond ASCII")
        << field(a, prop("Caption", "a&amp;b&lt;&quot;&#13;&#10;&#x41;&#20013;&#x1F600;收货人", "CHAR") +
                        prop("FontName", "宋体", "CHAR"));
    // Left at -40 lies within its range. FontSize 100000, Width -1 and Height 20001 lie beyond
    // theirs, and the warnings they raise must match on both paths.
    QTest::newRow("values beyond limits") << field(a, prop("FontSize", "100000", "NUM") + prop("Left", "-40", "NUM") +
                                                          prop("Width", "-1", "NUM") + prop("Height", "20001", "NUM"));
    // Blanks, a plus sign, leading zeros, minus zero and a number beyond 64 bits. Whatever each of
    // them gives, both readers must agree.
    QTest::newRow("integer forms") << field(a, prop("Count", " 7 ", "NUM") + prop("Top", "+5", "NUM")) +
                                          field(b, prop("Count", "12345678901234567890", "NUM") +
                                                       prop("Left", "007", "NUM") + prop("Top", "-0", "NUM"));
    QTest::newRow("names and markers in other cases")
        << field(a, prop("count", "5", "NUM") + prop("Caption", "x", "char") + prop("flag", "TRUE", "ENUM"));
    // A follower names a source that comes after a field of an unregistered class. The unknown
    // field must be skipped alike on both paths.
    QTest::newRow("unknown class, link before its source")
        << field(a, prop("LinkId", b, "CHAR")) + fieldElement("TNotRegistered", prop("ControlId", getId(), "CHAR")) +
               field(b, prop("Caption", "source", "CHAR"));
    // A property element with a child, and an identity whose TYPE is CLASS. These unusual shapes
    // must be handled the same way on both paths.
    QTest::newRow("property with children, identity marked CLASS") << field(
        a, QStringLiteral("<Caption VALUE=\"c\" TYPE=\"CHAR\"><x/></Caption>") + prop("ControlId", b, "CLASS"));
  }
  void directAndGeneralReadingGiveTheSameDocument() {
    QFETCH(QString, fields);
    const QString text = documentText(fields);
    // Reads with a sink that collects warnings, then writes the result back on the standard
    // skeleton. An unread text gives an empty string, which the check on direct rules out.
    const auto read = [](const QString &documentText, QStringList &warnings) {
      DocumentSink sink;
      auto document = readDocument(documentText, sink);
      warnings = sink.warnings();
      return document ? writeDocumentOnSkeleton(*document, kDocumentSkeleton) : QString();
    };
    QStringList directWarnings, generalWarnings;
    const QString direct = read(text, directWarnings);
    const QString general =
        read(QString(text).insert(text.indexOf(QStringLiteral("<Root")), QStringLiteral("<!---->")), generalWarnings);
    QVERIFY(!direct.isEmpty());
    QCOMPARE(direct, general);
    QCOMPARE(directWarnings, generalWarnings);
  }

  // Sixty-three elements named a inside Root make 64 levels counting the root, the deepest the
  // reader takes. The walk down the first children counts them.
  void nestingUpToTheLimitIsRead() {
    const QString text = QStringLiteral("<Root>") + QStringLiteral("<a>").repeated(63) +
                         QStringLiteral("</a>").repeated(63) + QStringLiteral("</Root>");
    const XmlDocument xml = parseXml(text);
    const XmlElement *element = &xml.root;
    int depth = 1;
    while (!element->children.isEmpty()) element = &element->children.first(), ++depth;
    QCOMPARE(depth, 64);
  }

  // The unregistered class between two fields is skipped. The fields on either side are still
  // built in order, each with its own identity and count.
  void unknownClassIsSkippedNeighboursBuilt() {
    const QString a = getId(), b = getId();
    const QString fields = fieldElement("TTestField", prop("ControlId", a, "CHAR") + prop("Count", "1", "NUM")) +
                           fieldElement("TNotRegistered", prop("ControlId", getId(), "CHAR")) +
                           fieldElement("TTestField", prop("Count", "2", "NUM") + prop("ControlId", b, "CHAR"));
    auto document = readDocument(documentText(fields));
    QVERIFY(document);
    const auto built = testFields(*document);
    QCOMPARE(built.size(), 2);
    QCOMPARE(built[0]->GetID(), a);
    QCOMPARE(built[0]->count, 1);
    QCOMPARE(built[1]->GetID(), b);
    QCOMPARE(built[1]->count, 2);
  }

  // Without a ControlId, none of the properties is applied. The field keeps count 0, empty text
  // and left 0, and gets a generated identifier.
  void fieldWithoutIdentityKeepsDefaults() {
    auto document = readDocument(documentText(fieldElement(
        "TTestField", prop("Count", "5", "NUM") + prop("Caption", "x", "CHAR") + prop("Left", "9", "NUM"))));
    const auto built = testFields(*document);
    QCOMPARE(built.size(), 1);
    QCOMPARE(built[0]->count, 0);
    QCOMPARE(built[0]->text(), QString());
    QCOMPARE(built[0]->left(), 0);
    QVERIFY(isIdentifier(built[0]->GetID()));
  }

  // Two fields share one identity, so the properties of both go to the first field. Its Count ends
  // at 7 from the second set, while its Caption stays "first". The second field gets a fresh
  // identity and keeps count 0.
  void duplicateIdentityGoesToFirstField() {
    const QString id = getId();
    const QString fields = fieldElement("TTestField", prop("ControlId", id, "CHAR") + prop("Count", "5", "NUM") +
                                                          prop("Caption", "first", "CHAR")) +
                           fieldElement("TTestField", prop("ControlId", id, "CHAR") + prop("Count", "7", "NUM"));
    auto document = readDocument(documentText(fields));
    const auto built = testFields(*document);
    QCOMPARE(built.size(), 2);
    QCOMPARE(built[0]->GetID(), id);
    QCOMPARE(built[0]->count, 7);  // both property sets, in document order
    QCOMPARE(built[0]->text(), QStringLiteral("first"));
    QVERIFY(built[1]->GetID() != id);
    QVERIFY(isIdentifier(built[1]->GetID()));
    QCOMPARE(built[1]->count, 0);
  }

  // Every field is looked up by its identity and its name while a document loads; the look-ups must not walk
  // the whole registry, or a large template takes minutes to open. Four times the fields take about four
  // times as long; a reader walking the fields read so far for each new one takes about sixteen times as
  // long. Processor time of this thread, the least of three readings, so other work on the machine does not
  // decide the outcome.
  void largeDocumentLoadsInLinearTime() {
    double small = 0;
    double large = 0;
    // Going from 2000 to 8000 fields is four times as many. A linear reader takes about four times
    // as long and a quadratic one about sixteen, and the bound of 8 separates the two with room
    // for noise. For example, 100 ms then 450 ms passes, while 100 ms then 1600 ms fails.
    readManyFields(2000, small);
    // A failed comparison inside readManyFields only returns from that helper, so the test stops
    // here instead of timing a second run.
    if (QTest::currentTestFailed()) return;
    readManyFields(8000, large);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(
        large < small * 8,
        qPrintable(QStringLiteral("2000 fields: %1 ms, 8000 fields: %2 ms of processor time").arg(small).arg(large)));
  }

  // Each row sets one property through its element and gives the property's text afterwards. A
  // value the reader does not take leaves the default, which is 0 for Count, False for Flag and an
  // empty text for Font.
  void propertyElementIsApplied_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("expected");  // the property's text afterwards
    // ENUM identifiers match in any case, and an unknown one leaves False.
    QTest::newRow("ENUM true in lower case") << "Flag"
                                             << "true"
                                             << "ENUM"
                                             << "True";
    QTest::newRow("ENUM unknown identifier") << "Flag"
                                             << "yes"
                                             << "ENUM"
                                             << "False";
    QTest::newRow("NUM") << "Count"
                         << "42"
                         << "NUM"
                         << "42";
    QTest::newRow("NUM with blanks and sign") << "Count"
                                              << " +7 "
                                              << "NUM"
                                              << "7";
    QTest::newRow("NUM with leading zeros") << "Count"
                                            << "007"
                                            << "NUM"
                                            << "7";
    // Count takes only a whole number that fits in 32 bits. Nineteen digits, 4294967296 (which is
    // 2^32), a fraction or letters each leave 0.
    QTest::newRow("NUM of 19 digits") << "Count"
                                      << "1234567890123456789"
                                      << "NUM"
                                      << "0";
    QTest::newRow("NUM with fraction") << "Count"
                                       << "12.5"
                                       << "NUM"
                                       << "0";
    QTest::newRow("NUM not a number") << "Count"
                                      << "abc"
                                      << "NUM"
                                      << "0";
    QTest::newRow("NUM beyond 32 bits") << "Count"
                                        << "4294967296"
                                        << "NUM"
                                        << "0";
    // -3 is a valid number, but the setter refuses it, so Count stays 0.
    QTest::newRow("setter refuses") << "Count"
                                    << "-3"
                                    << "NUM"
                                    << "0";
    // The TYPE marker must be a known name in upper case for a value to be read. INTEGER or num
    // leave Count at 0.
    QTest::newRow("unknown TYPE") << "Count"
                                  << "5"
                                  << "INTEGER"
                                  << "0";
    QTest::newRow("TYPE in lower case") << "Count"
                                        << "5"
                                        << "num"
                                        << "0";
    QTest::newRow("FLOAT") << "Ratio"
                           << "0.1"
                           << "FLOAT"
                           << "0.1";
    QTest::newRow("FLOAT exponent") << "Ratio"
                                    << "1e-300"
                                    << "FLOAT"
                                    << "1e-300";
    QTest::newRow("FLOAT not a number") << "Ratio"
                                        << "1,5"
                                        << "FLOAT"
                                        << "0";
    // Property names match in any case, unlike TYPE markers.
    QTest::newRow("name in other case") << "count"
                                        << "3"
                                        << "NUM"
                                        << "3";
    QTest::newRow("CHAR with markup") << "Caption"
                                      << "a&amp;b&lt;&quot;c&#13;&#10;"
                                      << "CHAR"
                                      << "a&b<\"c\r\n";
    // Font is neither read from a document nor written to one, so its element is ignored and its
    // text stays empty.
    QTest::newRow("not persisted") << "Font"
                                   << "x"
                                   << "CHAR"
                                   << "";
  }
  void propertyElementIsApplied() {
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, type);
    QFETCH(QString, expected);
    // The identity comes before the property under test, because a field read without one keeps
    // its defaults, as fieldWithoutIdentityKeepsDefaults shows.
    auto document = readDocument(documentText(fieldElement(
        "TTestField",
        prop("ControlId", getId(), "CHAR") + QStringLiteral("<%1 VALUE=\"%2\" TYPE=\"%3\"/>").arg(name, value, type))));
    const auto built = testFields(*document);
    QCOMPARE(built.size(), 1);
    QCOMPARE(propertyText(*built[0]->designObject(), name), expected);
  }

  // Values beyond what the program can place or draw are refused with a message that names the field, the
  // property and the value; the property keeps its default and the rest of the field is read.
  void valuesBeyondLimitsAreRefusedWithWarning_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");  // the property's text afterwards
    QTest::addColumn<bool>("warned");
    // The ranges come from fieldPropertyLimit: FontSize 0 to 1000, Left -20000 to 20000, and Width
    // and Height 0 to 20000. A refused value leaves the test field's value from before reading,
    // which each row gives: 9 for the font, 120 for the width and 30 for the height.
    QTest::newRow("font size 1e5") << "FontSize"
                                   << "100000"
                                   << "9" << true;
    QTest::newRow("font size 72") << "FontSize"
                                  << "72"
                                  << "72" << false;
    // 0 is within range and raises no warning, yet the size reads back as 1.
    QTest::newRow("font size 0 kept as 1") << "FontSize"
                                           << "0"
                                           << "1" << false;
    // 2147483647 fits in 32 bits but lies beyond 20000, so this is a refusal by limit, not a
    // failure to parse.
    QTest::newRow("left at 32-bit limit") << "Left"
                                          << "2147483647"
                                          << "0" << true;
    QTest::newRow("left negative within") << "Left"
                                          << "-40"
                                          << "-40" << false;
    QTest::newRow("width negative") << "Width"
                                    << "-1"
                                    << "120" << true;
    // A lower-case name still finds Height's limit, and 20001 is one past it. 20000 itself passes.
    QTest::newRow("height 20001") << "height"
                                  << "20001"
                                  << "30" << true;
    QTest::newRow("height 20000") << "Height"
                                  << "20000"
                                  << "20000" << false;
    // Text that is not a number is skipped silently. Only a number out of range raises a warning.
    QTest::newRow("not a number: no warning") << "Top"
                                              << "abc"
                                              << "0" << false;
  }
  void valuesBeyondLimitsAreRefusedWithWarning() {
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QFETCH(bool, warned);
    DocumentSink sink;
    auto document =
        readDocument(documentText(fieldElement("TTestField", prop("ControlName", "Amount", "CHAR") +
                                                                 prop("ControlId", getId(), "CHAR") +
                                                                 prop(name, value, "NUM") + prop("Count", "3", "NUM"))),
                     sink);
    const auto built = testFields(*document);
    QCOMPARE(built.size(), 1);
    QCOMPARE(propertyText(*built[0]->designObject(), name), expected);
    QCOMPARE(built[0]->count, 3);
    QCOMPARE(sink.warnings().size(), warned ? 1 : 0);
    if (warned) {
      const QString &message = sink.warnings().first();
      // The warning names the field as its ControlName with the class in brackets, the value, and
      // the property name in any case.
      QVERIFY2(message.contains(QStringLiteral("Amount (TTestField)")) && message.contains(value) &&
                   message.contains(name, Qt::CaseInsensitive),
               qPrintable(message));
    }
  }

  // Links name their source by identity; the source may come later in the document.
  void linkResolvesWhateverTheOrder() {
    const QString follower = getId(), source = getId();
    // The follower comes first and names a source that has not been read yet.
    const QString fields =
        fieldElement("TTestField", prop("ControlId", follower, "CHAR") + prop("LinkId", source, "CHAR")) +
        fieldElement("TTestField", prop("ControlId", source, "CHAR"));
    auto document = readDocument(documentText(fields));
    auto *sourceField = static_cast<TTestField *>(designRegistry().findById(source));
    QVERIFY(sourceField);
    // The source lists the follower by identity, so the link was resolved once both fields had
    // been read.
    QCOMPARE(sourceField->followers.ids(), QStringList{follower});
    sourceField->setText(QStringLiteral("v"));
    // Text set on the source reaches the follower, which the test field shows as the value with a
    // plus sign appended.
    QCOMPARE(static_cast<TTestField *>(designRegistry().findById(follower))->text(), QStringLiteral("v+"));
  }

  void fieldsGetFreshNamesAndClearedText() {
    // A field with no name in the document gets an underscore followed by an identifier. The
    // TPlainField counts as a child of the document but not as a test field.
    auto document = readDocument(documentText(fieldElement("TTestField", QString()) + fieldElement("TPlainField", {})));
    QCOMPARE(document->children().size(), 2);
    const auto built = testFields(*document);
    QVERIFY(built[0]->name().startsWith(QLatin1Char('_')));
    QVERIFY(isIdentifier(built[0]->name().mid(1)));
  }

  // Writes a document with one field and checks its exact shape: a gb2312 declaration ending in CR
  // LF, no bare line feeds, the panels' properties in a fixed order each with VALUE before TYPE,
  // and the field element first.
  void documentStructure() {
    TEditPanels document;
    document.SetTitle(QStringLiteral("发货单"));
    document.SetDBID(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    TTestField field(&document);
    field.setGeometry(QRect(40, 20, 120, 18));
    const QString text = writeDocumentOnSkeleton(document, kDocumentSkeleton);

    QVERIFY(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"gb2312\" ?>\r\n")));
    // Any line feed not preceded by a carriage return would be a bare line break.
    QVERIFY(!text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
    QVERIFY(text.contains(QStringLiteral("<Title VALUE=\"发货单\" TYPE=\"CHAR\"/>")));
    QVERIFY(text.contains(QStringLiteral("<Left VALUE=\"40\" TYPE=\"NUM\"/>")));
    QVERIFY(!text.contains(QStringLiteral("<Font ")));

    const XmlDocument xml = parseXml(text);
    QCOMPARE(xml.root.name, QStringLiteral("Root"));
    QCOMPARE(xml.root.attributes.size(), 3);
    QCOMPARE(xml.root.attribute("ID"), QStringLiteral("6F1237732036ACF51FFC109352E0073D"));
    QCOMPARE(xml.root.children.size(), 1);
    const XmlElement &panels = xml.root.children.first();
    QCOMPARE(panels.name, QStringLiteral("TEditPanels"));
    QCOMPARE(panels.attribute("TYPE"), QStringLiteral("CLASS"));
    QStringList names;
    for (const XmlElement &child : panels.children) names << child.name;
    // The field element comes first, followed by the panels' own properties in a fixed order, with
    // Title, ImageData and DBID last.
    const QStringList expected = {"TTestField", "Name",        "Tag",         "AlignWithMargins", "Left",
                                  "Top",        "Width",       "Height",      "Cursor",           "Hint",
                                  "HelpType",   "HelpKeyword", "HelpContext", "ParentCustomHint", "Title",
                                  "ImageData",  "DBID"};
    QCOMPARE(names, expected);
    for (const XmlElement &property : panels.children.mid(1)) {
      QCOMPARE(property.attributes.size(), 2);
      QCOMPARE(property.attributes[0].first, QStringLiteral("VALUE"));
      QCOMPARE(property.attributes[1].first, QStringLiteral("TYPE"));
    }
    // In the list above, index 10 is HelpType and index 13 is ParentCustomHint; the comparison
    // counts from the field element at index 0.
    QCOMPARE(panels.children[10].attribute("VALUE"), QStringLiteral("htContext"));
    QCOMPARE(panels.children[13].attribute("VALUE"), QStringLiteral("True"));
    QCOMPARE(panels.children[0].children.first().name, QStringLiteral("TextStyle"));
  }

  // Neither the hidden field nor the TPlainField is written. The element right after the one field
  // is already the panels' Name property, and that field has the identity of the shown one.
  void hiddenAndNonElementFieldsAreNotWritten() {
    TEditPanels document;
    TTestField shown(&document), hidden(&document);
    test::TPlainField plain(&document);
    hidden.setVisible(false);
    const XmlDocument xml = parseXml(writeDocumentOnSkeleton(document, kDocumentSkeleton));
    const XmlElement &panels = xml.root.children.first();
    QCOMPARE(panels.children.first().name, QStringLiteral("TTestField"));
    QCOMPARE(panels.children.at(1).name, QStringLiteral("Name"));
    QCOMPARE(readFieldIdentity(panels.children.first()), shown.GetID());
  }

  // Writes a document whose values need escaping or an exact round trip (CR LF, quotes, a tab, &,
  // 0.1 and 1/3), reads it back and writes it again. The second text must equal the first
  // character for character.
  void writeReadWriteGivesSameText() {
    QString first;
    {
      TEditPanels document;
      document.SetTitle(QStringLiteral("快递单 <&>"));
      document.SetDBID(getId());
      document.setPictureBytes(imageBytes("JPEG"));
      TTestField a(&document), b(&document);
      a.setName(QStringLiteral("TestField1"));
      b.setName(QStringLiteral("TestField2"));
      a.setText(QStringLiteral("第一行\r\n\"引号\"\t&"));
      a.ratio = 0.1;
      b.ratio = 1.0 / 3.0;
      b.flag = true;
      b.setFontSize(6);
      // b follows a, so the link is written and read back as well.
      test::designOf(&b)->SetLinkId(a.GetID());
      b.setDbStoreFlag(14);
      first = writeDocumentOnSkeleton(document, kDocumentSkeleton);
    }
    auto document = readDocument(first);
    QVERIFY(document);
    QCOMPARE(testFields(*document).size(), 2);
    QCOMPARE(testFields(*document)[0]->name(), QStringLiteral("TestField1"));
    QCOMPARE(writeDocumentOnSkeleton(*document, kDocumentSkeleton), first);
  }

  // writeDocument needs a skeleton file on disk. A missing path raises DocumentError, and the file
  // in the resources directory gives text carrying its MakeType attribute.
  void skeletonFileIsRequired() {
    TEditPanels document;
    QVERIFY_THROWS_EXCEPTION(DocumentError, writeDocument(document, QStringLiteral("/nonexistent/qel.xml")));
    const QString staged = QStringLiteral(OP_SOURCE_DIR "/resources/qel.xml");
    QVERIFY(writeDocument(document, staged).contains(QStringLiteral("MakeType=\"Stand\"")));
  }

  // A JPEG or a PNG is taken, and a PNG is converted. Cut bytes, bytes that are not a picture, or
  // no bytes leave no picture and nothing stored.
  void imageData_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("jpeg") << imageBytes("JPEG") << true;
    QTest::newRow("png converted") << imageBytes("PNG") << true;
    QTest::newRow("7 bytes") << imageBytes("JPEG").left(7) << false;
    QTest::newRow("not a picture") << QByteArray("0123456789abcdef") << false;
    QTest::newRow("empty") << QByteArray() << false;
  }
  void imageData() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, loaded);
    TEditPanels document;
    document.SetImageData(toStorageText(bytes));
    QCOMPARE(!document.picture().isNull(), loaded);
    const QByteArray stored = fromStorageText(document.ImageData());
    QCOMPARE(stored.isEmpty(), !loaded);
    // The stored bytes always begin with the JPEG start marker FF D8, even in the PNG row.
    if (loaded) QVERIFY(stored.startsWith("\xFF\xD8"));
    if (loaded && bytes.startsWith("\xFF\xD8")) QCOMPARE(stored, bytes);  // a JPEG stream is kept unchanged
    // A loaded picture sets the panel size to its pixel size, 16 x 8.
    if (loaded) QCOMPARE(document.panelSize(), QSize(16, 8));
  }

  // The size a picture's header announces is bounded before anything is decoded.
  void pictureHeaderIsBounded_data() {
    // From the rows, each side may be at most 20000 pixels and the whole picture at most 20000 x
    // 3000 = 60,000,000 pixels, so 20000 x 3001 is one row over. Bytes without a recognised header
    // raise no problem here.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("refused");
    QTest::newRow("bmp 20000 x 1") << pictureAnnouncing("BMP", {20000, 1}) << false;
    QTest::newRow("bmp 20001 x 1") << pictureAnnouncing("BMP", {20001, 1}) << true;
    QTest::newRow("bmp 1 x 20001") << pictureAnnouncing("BMP", {1, 20001}) << true;
    QTest::newRow("bmp 20000 x 3000: the pixel bound") << pictureAnnouncing("BMP", {20000, 3000}) << false;
    QTest::newRow("bmp 20000 x 3001") << pictureAnnouncing("BMP", {20000, 3001}) << true;
    // 2000 mm / 25.4 gives about 78.74 inches, and times 600 that is about 47244 pixels per side.
    QTest::newRow("jpeg 47244 x 47244 (2 m at 600 dpi)") << pictureAnnouncing("JPEG", {47244, 47244}) << true;
    QTest::newRow("jpeg 16 x 8") << imageBytes("JPEG") << false;
    QTest::newRow("no header") << QByteArray("0123456789abcdef") << false;
  }
  void pictureHeaderIsBounded() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, refused);
    // An empty text means the size passed. A refusal says which limit was exceeded.
    const QString problem = pictureSizeProblem(bytes);
    QCOMPARE(!problem.isEmpty(), refused);
    if (refused) QVERIFY2(problem.contains(QStringLiteral("超出上限")), qPrintable(problem));
  }

  // A background announcing 47244 x 47244 pixels is refused with a warning and never decoded; the rest of
  // the document is read.
  void oversizedBackgroundIsRefusedWithWarning() {
    // The picture goes in as ImageData in storage text, and only its header announces the size.
    const QString text = QStringLiteral(
                             "<?xml version=\"1.0\"?><Root><TEditPanels TYPE=\"CLASS\">"
                             "<Title VALUE=\"T\" TYPE=\"CHAR\"/>%1</TEditPanels></Root>")
                             .arg(prop("ImageData", toStorageText(pictureAnnouncing("JPEG", {47244, 47244})), "CHAR"));
    DocumentSink sink;
    auto document = readDocument(text, sink);
    QVERIFY(document);
    QCOMPARE(document->Title(), QStringLiteral("T"));
    // The refused picture leaves ImageData empty, while the Title around it is still read.
    QVERIFY(document->ImageData().isEmpty());
    QCOMPARE(sink.warnings().size(), 1);
    // The one warning names the background and the size its header announced.
    QVERIFY2(sink.warnings()[0].contains(QStringLiteral("底图")) && sink.warnings()[0].contains("47244×47244"),
             qPrintable(sink.warnings()[0]));
    // Set directly, the same picture is refused as well.
    TEditPanels direct;
    direct.SetImageData(toStorageText(pictureAnnouncing("JPEG", {47244, 47244})));
    QVERIFY(direct.ImageData().isEmpty());
  }
};

// QTEST_MAIN builds the application and runs the private slots in turn, calling cleanup after each
// test.
QTEST_MAIN(TestDocumentIo)
#include "tst_document_io.moc"
