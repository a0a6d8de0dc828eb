/*
 * Loads the address word lists from text and answers exact and substring lookups against them,
 * ignoring letter case. Text is split into trimmed word lines, and the divisions text is also
 * grouped by "[section]" headers. Each WordList keeps its source text alive and holds views into
 * it in a hash set, along with the length of its longest word, which bounds every lookup.
 * shippedAddressWords registers the resources, reads the three files once and hands out that same
 * object afterwards.
 */
#include "address/address_words.h"

#include <QFile>
#include <QHash>

// Kept at global scope because Q_INIT_RESOURCE cannot be used inside a namespace; it must run
// before the ":/address/..." paths can be opened.
static void initAddressResources() {
  Q_INIT_RESOURCE(address_words);
}

namespace op {

namespace {

bool hasCasedLetters(QStringView text) {
  for (QChar ch : text)
    if (ch.isUpper() || ch.isLower()) return true;
  return false;
}

// The view points into the QString's buffer and is only valid while that string lives, which is
// why Data keeps the texts in storage.
std::u16string_view viewOf(QStringView text) {
  return {text.utf16(), size_t(text.size())};
}

// The lines of `text` that hold a word: trimmed, neither empty nor a "#" comment.
QList<QStringView> wordLines(QStringView text) {
  QList<QStringView> words;
  for (QStringView line : text.split(u'\n')) {
    line = line.trimmed();
    if (!line.isEmpty() && !line.startsWith(u'#')) words << line;
  }
  return words;
}

// The names of each "[section]" of the divisions file, as views into it.
QHash<QString, QList<QStringView>> divisionSections(QStringView text) {
  QHash<QString, QList<QStringView>> sections;
  QList<QStringView> *current = nullptr;
  for (QStringView line : wordLines(text)) {
    if (line.startsWith(u'[') && line.endsWith(u']'))
      current = &sections[line.mid(1, line.size() - 2).toString()];
    else if (current)
      *current << line;
  }
  return sections;
}

QString readResource(const QString &path) {
  QFile file(path);
  // An unopenable resource gives empty text, so its lists are empty and every lookup on them
  // returns false.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

}  // namespace

WordList::WordList(const QStringList &words) {
  // Joined text goes through wordLines so that words are trimmed and "#" lines dropped just as in
  // a file; the joined text becomes the kept storage.
  const QString text = words.join(u'\n');
  build(text, wordLines(text));
}

WordList::WordList(const QString &text, const QList<QStringView> &words) {
  build(text, words);
}

void WordList::build(const QString &text, const QList<QStringView> &words) {
  auto data = std::make_shared<Data>();
  data->storage << text;
  data->words.reserve(size_t(words.size()));
  for (QStringView word : words) {
    if (word.isEmpty()) continue;
    // Only words with cased letters are folded and copied into storage. Others, such as Chinese
    // words, stay as views into the original text.
    if (hasCasedLetters(word)) {
      data->storage << word.toString().toCaseFolded();
      word = data->storage.back();
    }
    data->words.insert(viewOf(word));
    // Lets contains reject overlong text at once and limits the substring lengths occursIn tries.
    data->longest = qMax(data->longest, word.size());
  }
  data_ = std::move(data);
}

bool WordList::contains(QStringView text) const {
  if (isEmpty()) return false;
  // Uncased text is compared as it is, since stored words without cased letters were never folded.
  if (!hasCasedLetters(text)) return text.size() <= data_->longest && data_->words.count(viewOf(text)) > 0;
  const QString folded = text.toString().toCaseFolded();
  return data_->words.count(viewOf(folded)) > 0;
}

bool WordList::occursIn(QStringView text) const {
  if (isEmpty()) return false;
  QString folded;
  if (hasCasedLetters(text)) {
    folded = text.toString().toCaseFolded();
    text = folded;
  }
  // Every start and every length up to longest is tried. With "浙江省杭州市" and longest 3, that is
  // 3+3+3+3+2+1 = 15 lookups at most.
  for (qsizetype start = 0; start < text.size(); ++start) {
    const qsizetype longest = qMin(data_->longest, text.size() - start);
    for (qsizetype length = 1; length <= longest; ++length)
      if (data_->words.count(viewOf(text.mid(start, length)))) return true;
  }
  return false;
}

AddressWords addressWordsFromTexts(const QString &divisions, const QString &familyNames, const QString &placeWords) {
  const QHash<QString, QList<QStringView>> sections = divisionSections(divisions);
  AddressWords words;
  words.names = WordList(familyNames, wordLines(familyNames));
  // A section missing from the file yields an empty list from value(), so towns or cities may hold
  // only one of their two sections.
  words.towns =
      WordList(divisions, sections.value(QStringLiteral("district")) + sections.value(QStringLiteral("town")));
  words.cities =
      WordList(divisions, sections.value(QStringLiteral("province")) + sections.value(QStringLiteral("city")));
  words.places = WordList(placeWords, wordLines(placeWords));
  return words;
}

const AddressWords &shippedAddressWords() {
  // A function-local static is initialised once, on first call, even when several threads call at
  // once.
  static const AddressWords words = [] {
    initAddressResources();
    return addressWordsFromTexts(readResource(QStringLiteral(":/address/divisions.txt")),
                                 readResource(QStringLiteral(":/address/family_names.txt")),
                                 readResource(QStringLiteral(":/address/place_words.txt")));
  }();
  return words;
}

}  // namespace op
