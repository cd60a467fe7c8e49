// The connection text, keyword/value and URI forms, and what the operator is
// told for each way a server cannot be used.

#include "batch/ConnectionText.h"
#include "batch/ServerProblem.h"

#include <gtest/gtest.h>

using namespace msrw::batch;

namespace {

struct Expected {
    const char* text;
    std::string host, dbname, user, password;
    std::optional<int> port;
    std::string options; // as the Qt driver gets them
};

TEST(ConnectionText, ReadsTheFieldsOfBothForms) {
    for (const Expected& e : {
             Expected{"host=db1 port=5433 dbname=cards user=station", "db1", "cards", "station", "",
                      5433, ""},
             Expected{"  host = db1   dbname=cards  ", "db1", "cards", "", "", {}, ""},
             Expected{"dbname='my cards' user='o\\'neil'", "", "my cards", "o'neil", "", {}, ""},
             Expected{"dbname=a\\ b", "", "a b", "", "", {}, ""},
             Expected{"password='' host=/run/postgresql", "/run/postgresql", "", "", "", {}, ""},
             Expected{"host=h sslmode=require application_name='the station'",
                      "h",
                      "",
                      "",
                      "",
                      {},
                      "sslmode='require';application_name='the station'"},
             Expected{"options='-c search_path=x\\\\y'",
                      "",
                      "",
                      "",
                      "",
                      {},
                      "options='-c search_path=x\\\\y'"},
             Expected{"postgresql://", "", "", "", "", {}, ""},
             Expected{"postgresql://station@db1:5433/cards", "db1", "cards", "station", "", 5433,
                      ""},
             Expected{"postgres://u:p%40ss@db1/cards?sslmode=disable&connect_timeout=3",
                      "db1",
                      "cards",
                      "u",
                      "p@ss",
                      {},
                      "sslmode='disable';connect_timeout='3'"},
             Expected{"postgresql://[::1]:6000/x", "::1", "x", "", "", 6000, ""},
             Expected{"postgresql:///cards?host=%2Fvar%2Frun%2Fpostgresql&port=7",
                      "/var/run/postgresql", "cards", "", "", 7, ""},
             Expected{"postgresql://db1/my%20cards", "db1", "my cards", "", "", {}, ""},
             Expected{"application_name=a://b", "", "", "", "", {}, "application_name='a://b'"},
         }) {
        const ParsedConnection p = ParseConnectionText(e.text);
        ASSERT_TRUE(p.settings) << e.text << ": " << p.problem;
        EXPECT_EQ(p.settings->host, e.host) << e.text;
        EXPECT_EQ(p.settings->dbname, e.dbname) << e.text;
        EXPECT_EQ(p.settings->user, e.user) << e.text;
        EXPECT_EQ(p.settings->password, e.password) << e.text;
        EXPECT_EQ(p.settings->port, e.port) << e.text;
        EXPECT_EQ(ConnectOptionsText(*p.settings), e.options) << e.text;
    }
}

TEST(ConnectionText, RefusesWhatLibpqWouldRefuseWithTheReason) {
    for (auto [text, reason] : std::initializer_list<std::pair<const char*, const char*>>{
             {"", "empty"},
             {"   ", "empty"},
             {"host", "missing \"=\" after \"host\""},
             {"host db1", "missing \"=\""},
             {"dbname='cards", "no closing quote"},
             {"colour=blue", "\"colour\" is not a connection keyword"},
             {"port=0", "not a number from 1 to 65535"},
             {"port=65536", "not a number from 1 to 65535"},
             {"port=54x", "not a number"},
             {"host=a,b", "several hosts"},
             {"application_name='a;b'", "may not hold \";\""},
             {"mysql://db1/cards", "postgresql://"},
             {"postgresql://db1:abc/x", "port"},
             {"postgresql://[::1/x", "closing \"]\""},
             {"postgresql://db1/x%2", "broken %-escape"},
             {"postgresql://db1/x%00", "broken %-escape"},
             {"postgresql://db1/x?sslmode", "has no \"=\""},
             {"postgresql://db1/x?colour=blue", "not a connection keyword"},
             {"postgresql://a,b/x", "several hosts"},
         }) {
        const ParsedConnection p = ParseConnectionText(text);
        EXPECT_FALSE(p.settings) << text;
        EXPECT_NE(p.problem.find(reason), std::string::npos) << text << ": " << p.problem;
    }
}

TEST(ConnectionText, OptionValuesAreQuotedSoThatLibpqReadsThemBack) {
    // What the driver passes on is read by libpq's own rules: the quoted form
    // of each option must parse back to the same value.
    for (const char* value : {"plain", "with space", "quote'inside", "back\\slash", ""}) {
        ConnectionSettings s;
        s.options.emplace_back("application_name", value);
        std::string text = ConnectOptionsText(s);
        const ParsedConnection back = ParseConnectionText(text);
        ASSERT_TRUE(back.settings) << text << ": " << back.problem;
        ASSERT_EQ(back.settings->options.size(), 1u);
        EXPECT_EQ(back.settings->options[0].second, value) << text;
    }
}

TEST(ServerProblem, NamesTheCauseAndTheServerInOneLine) {
    ConnectionSettings s;
    s.host = "db1";
    s.port = 5433;
    s.user = "station";
    s.dbname = "cards";
    const ConnectionDefaults d{"localhost", "5432", "me", "me"};
    for (auto [driver, told] : std::initializer_list<std::pair<const char*, const char*>>{
             {"connection to server at \"db1\" (10.0.0.1), port 5433 failed: Connection refused\n"
              "\tIs the server running on that host and accepting TCP/IP connections?",
              "The server at db1:5433 refused the connection: "},
             {"FATAL:  password authentication failed for user \"station\"",
              "The password for user station was not accepted by the server at db1:5433."},
             {"fe_sendauth: no password supplied", "asks for the password of user station"},
             {"FATAL:  database \"cards\" does not exist",
              "The database cards does not exist on the server at db1:5433."},
             {"FATAL:  role \"station\" does not exist", "The user station is not known"},
             {"could not translate host name \"db1\" to address: Name or service not known",
              "The server name in db1:5433 is not known"},
             {"timeout expired", "did not answer in time"},
             {"FATAL:  no pg_hba.conf entry for host", "does not let user station in"},
             {"FATAL:  the moon is in the wrong phase\nmore",
              "The server at db1:5433 cannot be used: the moon is in the wrong phase"},
         }) {
        const std::string message = DescribeConnectFailure(s, d, driver);
        EXPECT_NE(message.find(told), std::string::npos) << driver << "\n -> " << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

TEST(ServerProblem, FallsBackOnWhatLibpqWouldUse) {
    const ConnectionDefaults d{"/run/postgresql", "5432", "me", "mine"};
    ConnectionSettings s;
    EXPECT_EQ(ServerPlace(s, d), "the socket folder /run/postgresql (port 5432)");
    EXPECT_EQ(UserOf(s, d), "me");
    EXPECT_EQ(DatabaseOf(s, d), "mine");
    s.user = "other"; // libpq's database defaults to the user named
    EXPECT_EQ(DatabaseOf(s, d), "other");
}

TEST(ServerProblem, TellsALostConnectionFromARefusedStatement) {
    EXPECT_TRUE(IsConnectionLoss("08006", ""));
    EXPECT_TRUE(IsConnectionLoss("57P01", "terminating connection due to administrator command"));
    EXPECT_TRUE(IsConnectionLoss("", "server closed the connection unexpectedly"));
    EXPECT_FALSE(IsConnectionLoss("23505", "duplicate key value violates unique constraint"));
    EXPECT_FALSE(IsConnectionLoss("42P01", "relation \"x\" does not exist"));
}

} // namespace
