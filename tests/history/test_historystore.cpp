// The site history store on both engines: a download CSV in and the same figures
// out, names stored verbatim, merge by key, the first schema migrated, a newer
// one refused untouched, and the package reader's refusals.
#include "history/historystore.h"
#include "history/keyfigure.h"
#include "history/readingsource.h"
#include "history/sitepackage.h"
#include "files.h"
#include "pgserver.h"

#include <QFileInfo>
#include <QtTest>

using namespace bm::history;

namespace {

const QByteArray kCsv = "no,kind,voltage_v,resistance_ohm,resistivity_ohm_m,spacing_m,rc_ohm,rp_ohm\n"
                        "1,resistance,,0.45,,,10020,4560\n"
                        "2,resistance,,OL,,,1230,\n"
                        "3,voltage,12.5,,,,,\n"
                        "4,resistivity,,,100,1,1230,4560\n"
                        "5,resistivity,,,100,2,,\n"
                        "6,resistivity,,,100,4,,\n";

// The first schema as it was released, written out here rather than taken from the program.
const char* const kFirstSchema[] = {
    "CREATE TABLE schema_version (version INTEGER NOT NULL)",
    "INSERT INTO schema_version (version) VALUES (1)",
    "CREATE TABLE sites (id TEXT PRIMARY KEY, name TEXT NOT NULL UNIQUE, address TEXT, latitude DOUBLE PRECISION,"
    " longitude DOUBLE PRECISION, notes TEXT)",
    "CREATE TABLE points (id TEXT PRIMARY KEY, site_id TEXT NOT NULL REFERENCES sites(id), name TEXT NOT NULL,"
    " kind TEXT NOT NULL, limit_ohm DOUBLE PRECISION, UNIQUE (site_id, name))",
    "CREATE TABLE visits (id TEXT PRIMARY KEY, point_id TEXT NOT NULL REFERENCES points(id), time_utc TEXT NOT NULL,"
    " operator TEXT, instrument TEXT, weather TEXT, ground TEXT, notes TEXT, source TEXT)",
    "CREATE TABLE readings (visit_id TEXT NOT NULL REFERENCES visits(id), seq INTEGER NOT NULL, record INTEGER NOT "
    "NULL,"
    " kind TEXT NOT NULL, value DOUBLE PRECISION, rc_ohm DOUBLE PRECISION, rp_ohm DOUBLE PRECISION,"
    " spacing_m DOUBLE PRECISION, flags INTEGER NOT NULL, main_text TEXT, rc_text TEXT, rp_text TEXT,"
    " spacing_text TEXT, PRIMARY KEY (visit_id, seq))",
    "INSERT INTO sites VALUES ('0b6f3c4e-9a51-4c1e-8d2f-5a7b9c0d1e2f', 'Old yard', NULL, NULL, NULL, NULL)",
    "INSERT INTO points VALUES ('1c7a4d5f-0b62-4d2f-9e3a-6b8c0d1e2f3a', '0b6f3c4e-9a51-4c1e-8d2f-5a7b9c0d1e2f', 'E1', "
    "'electrode', 5)",
    "INSERT INTO visits VALUES ('2d8b5e6a-1c73-4e3a-8f4b-7c9d1e2f3a4b', '1c7a4d5f-0b62-4d2f-9e3a-6b8c0d1e2f3a',"
    " '2019-05-04T09:30:00.000Z', 'Ann', NULL, NULL, NULL, NULL, NULL)",
    "INSERT INTO readings VALUES ('2d8b5e6a-1c73-4e3a-8f4b-7c9d1e2f3a4b', 0, 7, 'resistance', 4.2, NULL, NULL, NULL, 0,"
    " '4.20Ω', NULL, NULL, NULL)",
};

Visit visitOf(const QByteArray& csv, const QString& time)
{
    Visit v;
    v.timeUtc = QDateTime::fromString(time, Qt::ISODate);
    v.readings = *readingsFromCsv(csv).readings;
    v.results = resultsFor(v.readings);
    return v;
}

} // namespace

class TestHistoryStore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(pg_.start().isEmpty(), "the PostgreSQL test server must start"); }

    void figuresComeBackAsTheyWentInAndNamesVerbatim_data() { engines(); }
    void figuresComeBackAsTheyWentInAndNamesVerbatim()
    {
        auto store = open();
        const QString site = QStringLiteral("O'Brien\"; DROP TABLE sites; -- 北京 ✓");
        const PointChoice point{site, QStringLiteral("Rod 1 'north'; ünïcode"), PointKind::Soil, 10.0};
        const auto id = store->addVisit(point, visitOf(kCsv, "2024-06-01T08:00:00Z"));
        QVERIFY2(id.ok(), qPrintable(id.error));
        const auto readings = store->readings(*id.value);
        QVERIFY(readings.ok());
        QCOMPARE(readings.value->size(), 6);
        const StoredReading& r1 = readings.value->at(0);
        QCOMPARE(r1.value, 0.45);
        QCOMPARE(r1.rcOhm, 10020.0);
        QCOMPARE(r1.rpOhm, 4560.0);
        QCOMPARE(r1.mainText, "0.45");
        QVERIFY(!readings.value->at(1).value);
        QCOMPARE(readings.value->at(1).mainText, "OL");
        QVERIFY(!readings.value->at(1).rpOhm);
        QCOMPARE(readings.value->at(2).kind, "voltage");
        QCOMPARE(readings.value->at(2).value, 12.5);
        QCOMPARE(readings.value->at(4).spacingM, 2.0);
        QCOMPARE(readings.value->at(4).value, 100.0);

        const auto sites = store->sites();
        QVERIFY(sites.ok());
        QCOMPARE(sites.value->size(), 1);
        QCOMPARE(sites.value->at(0).site.name, site);
        const auto visits = store->visits(site, point.pointName);
        QVERIFY(visits.ok());
        QCOMPARE(visits.value->size(), 1);
        // A uniform sounding: the model is the resistivity read at every spacing.
        QCOMPARE(visits.value->at(0).keyName, QStringLiteral("uniform_ohm_m"));
        QVERIFY(qAbs(*visits.value->at(0).keyValue - 100.0) < 1e-6);

        const auto record = store->siteRecord(site);
        QVERIFY(record.ok());
        const PackageReading back = readSitePackage(sitePackage(*record.value));
        QVERIFY2(back.record, qPrintable(back.error));
        QCOMPARE(back.record->points.at(0).name, point.pointName);
        QCOMPARE(back.record->visits.at(0).readings.at(0).rcOhm, std::optional(10020.0));
        QCOMPARE(back.record->visits.at(0).results.at(0).figure("points_used"), std::optional(3.0));
    }

    void electrodeVerdictAgainstTheLimit_data() { engines(); }
    void electrodeVerdictAgainstTheLimit()
    {
        auto store = open();
        const PointChoice rod{QStringLiteral("Yard"), QStringLiteral("E1"), {}, 0.5};
        store->addVisit(rod, visitOf(kCsv, "2023-06-01T08:00:00Z"));
        QByteArray over = kCsv;
        store->addVisit(rod, visitOf(over.replace("0.45", "0.55"), "2024-06-01T08:00:00Z"));
        store->addVisit(rod, visitOf(over.replace("1,resistance,,0.55", "1,resistance,,OL"), "2025-06-01T08:00:00Z"));
        const auto visits = store->visits(QStringLiteral("Yard"));
        QVERIFY(visits.ok());
        QCOMPARE(visits.value->size(), 3);
        QCOMPARE(visits.value->at(0).pass, std::optional(true));  // 0.45 Ω under 0.5 Ω
        QCOMPARE(visits.value->at(1).pass, std::optional(false)); // 0.55 Ω
        QCOMPARE(visits.value->at(2).pass, std::optional(false)); // overload
        QVERIFY(store->visits(QStringLiteral("Nowhere")).notFound);
    }

    void mergeByKeyKeepsEachVisitOnce_data() { engines(); }
    void mergeByKeyKeepsEachVisitOnce()
    {
        auto a = open(), b = open();
        const PointChoice rod{QStringLiteral("Yard"), QStringLiteral("E1"), {}, {}};
        a->addVisit(rod, visitOf(kCsv, "2023-06-01T08:00:00Z"));
        const SiteRecord fromA = *a->siteRecord(QStringLiteral("Yard")).value;
        QCOMPARE(b->importSite(fromA).value->visits, 1);
        b->addVisit(rod, visitOf(kCsv, "2024-06-01T08:00:00Z"));
        const auto again = b->importSite(fromA);
        QVERIFY(again.ok());
        QCOMPARE(again.value->visits, 0);
        QCOMPARE(again.value->visitsKept, 1);
        QCOMPARE(again.value->points, 0);
        // Back to the first laptop: only the visit it lacked arrives, under the same site and point.
        const auto back = a->importSite(*b->siteRecord(QStringLiteral("Yard")).value);
        QVERIFY(back.ok());
        QCOMPARE(back.value->visits, 1);
        QCOMPARE(back.value->visitsKept, 1);
        QCOMPARE(back.value->sites, 0);
        QCOMPARE(a->visits(QStringLiteral("Yard")).value->size(), 2);
        QCOMPARE(a->points(QStringLiteral("Yard")).value->size(), 1);

        // A third laptop made the same site and point under its own keys: one site, one point still.
        auto c = open();
        c->addVisit(rod, visitOf(kCsv, "2025-06-01T08:00:00Z"));
        const auto merged = c->importSite(*a->siteRecord(QStringLiteral("Yard")).value);
        QVERIFY(merged.ok());
        QCOMPARE(merged.value->sites, 0);
        QCOMPARE(merged.value->points, 0);
        QCOMPARE(merged.value->visits, 2);
        QCOMPARE(c->sites().value->size(), 1);
        QCOMPARE(c->visits(QStringLiteral("Yard"), QStringLiteral("E1")).value->size(), 3);
    }

    void firstSchemaIsMigratedAndNewerRefusedUntouched_data() { engines(); }
    void firstSchemaIsMigratedAndNewerRefusedUntouched()
    {
        const QString url = newUrl();
        raw(url, QList<const char*>(std::begin(kFirstSchema), std::end(kFirstSchema)));
        {
            auto store = open(url);
            const auto visits = store->visits(QStringLiteral("Old yard"));
            QVERIFY(visits.ok());
            QCOMPARE(visits.value->size(), 1);
            QCOMPARE(visits.value->at(0).keyValue, 4.2);
            QCOMPARE(visits.value->at(0).pass, std::optional(true));
            QVERIFY(store
                        ->addVisit({QStringLiteral("Old yard"), QStringLiteral("S1"), PointKind::Soil, {}},
                                   visitOf(kCsv, "2024-06-01T08:00:00Z"))
                        .ok());
        }
        raw(url, {"UPDATE schema_version SET version = 99"});
        const QString path = parseDatabaseTarget(url).target->path;
        const QByteArray before = QFileInfo(path).isFile() ? readAll(path) : QByteArray();
        const StoreOpening refused = HistoryStore::open(*parseDatabaseTarget(url).target);
        QVERIFY(!refused.store);
        QVERIFY(refused.tooNew);
        QVERIFY(refused.error.contains("newer than this program"));
        if (!before.isEmpty())
            QCOMPARE(readAll(path), before);
    }

    void packagesThatAreNotWholeAreRefused()
    {
        QByteArray good = sitePackage({Site{newId(), QStringLiteral("Yard"), {}, {}, {}, {}},
                                       {TestPoint{QStringLiteral("5b1f0c1e-3a6e-4bde-9a1d-3a5a0f7d2c11"),
                                                  {},
                                                  QStringLiteral("E1"),
                                                  PointKind::Electrode,
                                                  {}}},
                                       {Visit{newId(),
                                              QStringLiteral("5b1f0c1e-3a6e-4bde-9a1d-3a5a0f7d2c11"),
                                              QDateTime::currentDateTimeUtc(),
                                              {},
                                              *readingsFromCsv(kCsv).readings,
                                              {}}}});
        QVERIFY(readSitePackage(good).record);
        const QList<QPair<QByteArray, QByteArray>> faults{
            {"\"version\": 1", "\"version\": 2"},
            {"\"name\": \"E1\"", "\"name\": 7"},
            {"\"id\": \"5b1f0c1e-3a6e-4bde-9a1d-3a5a0f7d2c11\"", "\"id\": \"not-a-key\""},
            {"\"point_id\": \"5b1f0c1e", "\"point_id\": \"6b1f0c1e"},
            {"\"flags\": 0", "\"flags\": 256"},
            {"\"readings\": [", "\"readings\": [3, "},
            {"}", "},"}};
        for (const auto& [from, to] : faults) {
            QByteArray bad = good;
            const PackageReading r = readSitePackage(bad.replace(bad.indexOf(from), from.size(), to));
            QVERIFY2(!r.record, to.constData());
            QVERIFY2(!r.error.isEmpty(), to.constData());
        }
    }

    void databaseUrlsAndDownloadCsvsAreReadStrictly()
    {
        const DatabaseTarget pg = *parseDatabaseTarget("postgresql://crew@db.example:5433/sites").target;
        QCOMPARE(pg.engine, DatabaseTarget::Engine::Postgres);
        QCOMPARE(pg.host, "db.example");
        QCOMPARE(pg.port, 5433);
        QCOMPARE(pg.user, "crew");
        QCOMPARE(pg.database, "sites");
        QCOMPARE(parseDatabaseTarget("postgresql://crew@/sites?host=/run/pg").target->host, QStringLiteral("/run/pg"));
        QCOMPARE(parseDatabaseTarget("sqlite:/data/h.sqlite").target->path, QStringLiteral("/data/h.sqlite"));
        for (const char* bad : {"postgresql://crew:secret@host/sites", "postgresql://crew@host/", ""})
            QVERIFY2(!parseDatabaseTarget(bad).target, bad);

        // A BOM and CRLF line ends as a spreadsheet leaves them; flags when the columns are there.
        const CsvReadings flagged =
            readingsFromCsv("\xEF\xBB\xBFno,kind,voltage_v,resistance_ohm,resistivity_ohm_m,spacing_m,"
                            "rc_ohm,rp_ohm,noise,high_voltage,low_battery\r\n1,resistance,,2.5,,,,,1,0,1\r\n");
        QVERIFY(flagged.readings);
        QCOMPARE(flagged.readings->at(0).value, 2.5);
        QCOMPARE(flagged.readings->at(0).flags, 0x14);
        const QList<QPair<QByteArray, const char*>> refused{
            {"no,kind,voltage_v\n1,voltage,1\n", "line 1: the column resistance_ohm is missing"},
            {QByteArray(kCsv).replace("\n3,", "\n0,"), "line 4: the record number '0'"},
            {QByteArray(kCsv).replace("voltage,12.5", "volts,12.5"), "line 4: the kind 'volts'"},
            {QByteArray(kCsv).replace("100,4", "1e999,4"), "line 7: a value is not a number"},
            {kCsv.left(kCsv.indexOf('\n') + 1), "the file holds no records"}};
        for (const auto& [bytes, message] : refused) {
            const CsvReadings r = readingsFromCsv(bytes);
            QVERIFY2(!r.readings, qPrintable(r.error));
            QVERIFY2(r.error.startsWith(message), qPrintable(r.error));
        }
    }

private:
    void engines()
    {
        QTest::addColumn<bool>("postgres");
        QTest::newRow("sqlite") << false;
        QTest::newRow("postgresql") << true;
    }

    QString newUrl()
    {
        QFETCH(bool, postgres);
        return postgres ? pg_.newDatabase() : dir_.filePath(QStringLiteral("h%1.sqlite").arg(++files_));
    }

    std::unique_ptr<HistoryStore> open(const QString& url = {})
    {
        StoreOpening o = HistoryStore::open(*parseDatabaseTarget(url.isEmpty() ? newUrl() : url).target);
        if (!o.store)
            qFatal("%s", qPrintable(o.error));
        return std::move(o.store);
    }

    // Statements run past the store, as an older program or a newer one would.
    static void raw(const QString& url, const QList<const char*>& statements)
    {
        Connection c(*parseDatabaseTarget(url).target);
        QVERIFY(c.open().isEmpty());
        for (const char* sql : statements)
            QVERIFY2(QSqlQuery(c.db()).exec(QString::fromUtf8(sql)), sql);
    }

    PgServer pg_;
    QTemporaryDir dir_;
    int files_ = 0;
};

QTEST_GUILESS_MAIN(TestHistoryStore)
#include "test_historystore.moc"
