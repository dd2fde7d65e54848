#include "BlogReplies.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <iterator>

namespace webprobe {

namespace {

QByteArray escaped(const QString &text)
{
    return text.toHtmlEscaped().toUtf8();
}

QByteArray openResponse(qsizetype reserve)
{
    QByteArray out;
    out.reserve(reserve);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<methodResponse>\n  <params>\n    <param>\n"
           "      <value>\n      <array><data>\n";
    return out;
}

QByteArray closeResponse(QByteArray &out)
{
    out += "</data></array>\n      </value>\n    </param>\n  </params>\n</methodResponse>\n";
    return std::move(out);
}

// One member a line; `typed` is the value's element, written whole.
void member(QByteArray &out, const char *name, const QByteArray &typed)
{
    out += "  <member><name>";
    out += name;
    out += "</name><value>";
    out += typed;
    out += "</value></member>\n";
}

QByteArray typed(const char *type, const QByteArray &text)
{
    return '<' + QByteArray(type) + '>' + text + "</" + type + '>';
}

QByteArray string(const QString &text)
{
    return typed("string", escaped(text));
}

QByteArray dateTime(const QDateTime &when)
{
    return typed("dateTime.iso8601", when.toString(QStringLiteral("yyyyMMdd'T'HH:mm:ss")).toLatin1());
}

QByteArray stringArray(const QStringList &items)
{
    QByteArray out = "<array><data>\n";
    for (const QString &item : items)
        out += "  <value>" + string(item) + "</value>\n";
    return out + "</data></array>";
}

// A post's text: markup as a blog holds it (the reply escapes it), a few hundred characters.
QString description(int post)
{
    static const char *const sentences[] = {
        "<p>Longshore drift moves sediment along the coast in the direction of the prevailing wind. ",
        "Groynes & sea walls slow it down, but the beaches further along then lose their supply.</p> ",
        "<p>Meanders migrate downstream as erosion on the outside bend undercuts the bank.</p> ",
        "<p>Tropical storms form over oceans warmer than 27 \u00b0C and lose strength over land.</p> ",
        "<p>Urban heat islands make city centres several degrees warmer than the countryside.</p> ",
        "<p>Revision tip: learn one named example for each process, with its figures.</p> ",
    };
    QString text;
    for (int i = 0; i < 3; ++i)
        text += QString::fromUtf8(sentences[(post + i) % std::size(sentences)]);
    return text;
}

struct BlogPost {
    QString id;
    QString title;
    QString slug;
    QString link;
    QString keywords;
    QDateTime created;
    QStringList categories;

    explicit BlogPost(int post)
        : id(QString::number(100000 + post)),
          title(QStringLiteral("Revision note %1: coasts, rivers & weather").arg(id)),
          slug(QStringLiteral("revision-note-%1").arg(id)),
          link(QStringLiteral("https://www.example.org/2026/%1/%2/")
                   .arg(1 + post % 12, 2, 10, QLatin1Char('0'))
                   .arg(slug)),
          keywords(QStringLiteral("coasts, rivers, revision")),
          created(QDate(2026, 1 + post % 12, 1 + post % 28), QTime(10, post % 60, post % 60), Qt::UTC)
    {
        static const char *const names[] = {"Coasts", "Rivers", "Weather hazards", "Urban issues"};
        categories << QString::fromLatin1(names[post % 4]);
        if (post % 3 == 0)
            categories << QString::fromLatin1(names[(post + 1) % 4]);
    }
};

void customField(QByteArray &out, int id, const char *key, const QString &value)
{
    out += "  <value><struct>\n";
    member(out, "id", string(QString::number(id)));
    member(out, "key", string(QString::fromLatin1(key)));
    member(out, "value", string(value));
    out += "</struct></value>\n";
}

} // namespace

QByteArray recentPostsReply(int count)
{
    QByteArray out = openResponse(qsizetype(count) * 3100 + 4096);
    for (int i = 0; i < count; ++i) {
        const BlogPost post(i);
        out += "  <value><struct>\n";
        member(out, "dateCreated", dateTime(post.created));
        member(out, "userid", string(QStringLiteral("7")));
        member(out, "postid", string(post.id));
        member(out, "description", string(description(i)));
        member(out, "title", string(post.title));
        member(out, "link", string(post.link));
        member(out, "permaLink", string(post.link));
        member(out, "categories", stringArray(post.categories));
        member(out, "mt_excerpt", string({}));
        member(out, "mt_text_more", string({}));
        member(out, "wp_more_text", string({}));
        member(out, "mt_allow_comments", typed("int", "1"));
        member(out, "mt_allow_pings", typed("int", "0"));
        member(out, "mt_keywords", string(post.keywords));
        member(out, "wp_slug", string(post.slug));
        member(out, "wp_password", string({}));
        member(out, "wp_author_id", string(QStringLiteral("7")));
        member(out, "wp_author_display_name", string(QStringLiteral("Ms Hughes")));
        member(out, "date_created_gmt", dateTime(post.created));
        member(out, "post_status", string(QStringLiteral("publish")));
        QByteArray fields = "<array><data>\n";
        customField(fields, 2 * i + 1, "exam_board", QStringLiteral("AQA"));
        customField(fields, 2 * i + 2, "tier",
                    i % 2 ? QStringLiteral("higher") : QStringLiteral("foundation"));
        member(out, "custom_fields", fields + "</data></array>");
        member(out, "wp_post_format", string(QStringLiteral("standard")));
        member(out, "sticky", typed("boolean", "0"));
        member(out, "wp_post_thumbnail", string({}));
        out += "</struct></value>\n";
    }
    return closeResponse(out);
}

QStringList recentPostFields(int post)
{
    const BlogPost p(post);
    // userid, dateCreated, postid, description, title, link, permaLink, mt_excerpt, mt_text_more,
    // mt_allow_comments, mt_allow_pings, mt_convert_breaks (not sent), mt_keywords.
    return {QStringLiteral("7"),
            p.created.toString(Qt::ISODate),
            p.id,
            description(post),
            p.title,
            p.link,
            p.link,
            {},
            {},
            QStringLiteral("1"),
            QStringLiteral("0"),
            {},
            p.keywords};
}

namespace {

struct TinyValue {
    const char *markup;
    const char *typeName;
    const char *text;
};
constexpr TinyValue tinyValues[] = {
    {"<value><int>7</int></value>\n", "int", "7"},
    {"<value><boolean>1</boolean></value>\n", "bool", "true"},
    {"<value><string>ab</string></value>\n", "QString", "ab"},
    {"<value>x</value>\n", "QString", "x"},
    {"<value><double>0.5</double></value>\n", "double", "0.5"},
    {"<value><nil/></value>\n", "std::nullptr_t", ""},
};

} // namespace

QByteArray tinyValuesReply(int count)
{
    QByteArray out = openResponse(qsizetype(count) * 29 + 4096);
    for (int i = 0; i < count; ++i)
        out += tinyValues[i % std::size(tinyValues)].markup;
    return closeResponse(out);
}

QStringList tinyValueFields(int item)
{
    const TinyValue &value = tinyValues[item % std::size(tinyValues)];
    return {QString::fromLatin1(value.typeName), QString::fromLatin1(value.text)};
}

void RecordDigest::add(const QStringList &fields)
{
    for (const QString &field : fields) {
        _hash.addData(field.toUtf8());
        _hash.addData(QByteArrayView("\x1f", 1));
    }
    _hash.addData(QByteArrayView("\x1e", 1));
}

} // namespace webprobe
