// Each account receives every mail of the rules once. Claiming only names the rewards: the client adds them to the
// profile, and its next upload brings the server's counts level. The profile also keeps the names of the mails that it
// has claimed, so that a store started afresh gives none of them twice.
#include "base/json.h"
#include "base/text.h"
#include "server/commands.h"

namespace quennet::server {
namespace {

// The numbers are stored in the state column and sent to clients as mailState, so changing one
// would give existing rows another meaning. A removed mail keeps its row, which is what stops
// FindOrDeliver from delivering it again.
enum MailState : int64_t { kUnread = 0, kClaimed = 2, kRemoved = 3 };

constexpr size_t kMaxIdListSize = 8 << 10;

struct Mail {
  std::string Id() const { return std::to_string(id); }
  // An end time of 0 stands for a mail without one, and Mailbox tests for it before comparing with
  // the clock.
  int64_t EndTime() const { return rule->lifeDays > 0 ? deliveredAt + rule->lifeDays * kSecondsPerDay : 0; }
  bool CanClaim() const { return state != kClaimed && !rule->rewards.Empty(); }

  int64_t id;
  int64_t state;
  int64_t deliveredAt;
  // Points into call.rules.mails, so a Mail must not outlive those rules.
  const MailRule* rule;
};

// Delivery happens when the player's mailbox is first read after the rule appears, and lifeDays
// runs from that moment. Rows are matched by the rule's name, so a renamed mail counts as a new
// one and is delivered again.
Mail FindOrDeliver(const Call& call, const MailRule& rule) {
  List<SqlRow> rows =
      call.db.Run("SELECT id, state, deliveredAt FROM mails WHERE player = ? AND name = ?", {call.player, rule.name});
  if (rows.Empty()) {
    rows = call.db.Run(
        "INSERT INTO mails (player, name, state, deliveredAt) VALUES (?, ?, ?, ?) RETURNING id, state, deliveredAt",
        {call.player, rule.name, kUnread, call.now});
  }
  return {rows[0].Integer(0), rows[0].Integer(1), rows[0].Integer(2), &rule};
}

List<Mail> Mailbox(const Call& call) {
  List<Mail> mails;
  for (const MailRule& rule : call.rules.mails) {
    const Mail mail = FindOrDeliver(call, rule);
    // The comparison is strict: a mail that ends at 5000 is still listed at 5000 and gone at 5001.
    // Its row stays, so it does not come back as new.
    const bool expired = mail.EndTime() != 0 && mail.EndTime() < call.now;
    if (mail.state != kRemoved && !expired) mails.Add(mail);
  }
  return mails;
}

// Filters the player's own mailbox instead of looking the ids up, so another player's, a removed
// or an expired mail simply matches nothing, and an id given twice yields one mail.
List<Mail> NamedMails(const Call& call, const std::string& parameter) {
  const List<std::string> ids = Split(call.parameters.Text(parameter, kMaxIdListSize), ',');
  return Mailbox(call).Where([&](const Mail& mail) { return ids.Contains(mail.Id()); });
}

void SetState(const Call& call, const Mail& mail, MailState state) {
  call.db.Run("UPDATE mails SET state = ? WHERE id = ?", {state, mail.id});
}

/// The rewards, or none when the mail has given them before.
Json Claim(const Call& call, const Mail& mail) {
  // A mail without rewards ends here too and keeps its state.
  if (!mail.CanClaim()) return Json::array();
  SetState(call, mail, kClaimed);
  return mail.rule->rewards.Items();
}

Json Remove(const Call& call, const List<Mail>& mails) {
  for (const Mail& mail : mails) SetState(call, mail, kRemoved);
  return Json::object();
}

}  // namespace

// Each entry joins number and name, such as "12#welcome"; ReadMail refuses names that hold the
// separator.
Json GetMailIds(const Call& call) {
  Json ids = Json::array();
  for (const Mail& mail : Mailbox(call)) ids.push_back(mail.Id() + "#" + mail.rule->name);
  return {{"mailIDs", ids}};
}

Json GetMails(const Call& call) {
  const auto language = static_cast<int>(call.parameters.Integer("index", INT32_MIN, INT32_MAX));
  Json records = Json::array();
  for (const Mail& mail : NamedMails(call, "mailIDs")) {
    const MailRule& rule = *mail.rule;
    const MailText& text = rule.translations.contains(language) ? rule.translations.at(language) : rule.text;
    records.push_back({{"mailID", mail.id},
                       {"mailName", rule.name},
                       {"mailState", mail.state},
                       {"mailType", std::to_string(rule.type)},
                       {"rewardList", rule.rewards.Items()},
                       {"title", text.title},
                       {"content", text.content},
                       {"startTime", mail.deliveredAt},
                       {"endTime", mail.EndTime()}});
  }
  return {{"mailInfos", records}};
}

Json ClaimMail(const Call& call) {
  const List<Mail> named = NamedMails(call, "mailID");
  // An unknown id leaves no mail and a list may leave several; both are refused. A mail claimed
  // earlier is still found and answers with empty rewards.
  if (named.Count() != 1) throw Refusal{ServerError::BadRequest};
  return {{"rewards", Claim(call, named[0])}};
}

Json ClaimAllMail(const Call& call) {
  Json claims = Json::array();
  for (const Mail& mail : Mailbox(call)) {
    // Without this test, mails with nothing to give would be listed with empty rewards.
    if (mail.CanClaim()) {
      claims.push_back({{"mailID", mail.Id()}, {"mailName", mail.rule->name}, {"rewards", Claim(call, mail)}});
    }
  }
  return {{"mailInfos", claims}};
}

Json RemoveMails(const Call& call) { return Remove(call, NamedMails(call, "mailIDs")); }

Json RemoveAllMail(const Call& call) { return Remove(call, Mailbox(call)); }

}  // namespace quennet::server
