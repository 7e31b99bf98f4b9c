#include "batch.h"

#include <nlohmann/json.hpp>

#include "catalogue.h"
#include "engine.h"
#include "testsluch.h"
#include "judge.h"
#include "text1251.h"

namespace vornax {

namespace {

using nlohmann::json;

struct BadRequest {
  std::string what;
};

std::string ToCp1251(const std::string& utf8, const std::string& where) {
  std::string bad;
  auto r = Utf8ToCp1251(utf8, &bad);
  if (!r) throw BadRequest{where + ": " + bad};
  return *r;
}

const json& Field(const json& req, const char* name) {
  const auto it = req.find(name);
  if (it == req.end()) throw BadRequest{std::string("missing field \"") + name + "\""};
  return *it;
}

std::string StringField(const json& req, const char* name) {
  const json& v = Field(req, name);
  if (!v.is_string()) throw BadRequest{std::string("field \"") + name + "\" must be a string"};
  return v.get<std::string>();
}

// Up to `n` texts from an array of strings; missing ones are empty.
std::vector<std::string> Texts(const json& req, const char* name, size_t n) {
  std::vector<std::string> texts(n);
  const auto it = req.find(name);
  if (it == req.end()) return texts;
  if (!it->is_array() || it->size() > n)
    throw BadRequest{std::string("field \"") + name + "\" must be an array of at most " +
                     std::to_string(n) + " strings"};
  for (size_t i = 0; i < it->size(); ++i) {
    if (!(*it)[i].is_string())
      throw BadRequest{std::string("field \"") + name + "\" must hold strings"};
    texts[i] =
        ToCp1251((*it)[i].get<std::string>(), std::string(name) + "[" + std::to_string(i) + "]");
  }
  return texts;
}

std::vector<bool> Flags(const json& req, const char* name, size_t n) {
  std::vector<bool> flags(n, false);
  const auto it = req.find(name);
  if (it == req.end()) return flags;
  if (!it->is_array() || it->size() != n)
    throw BadRequest{std::string("field \"") + name + "\" must be an array of " +
                     std::to_string(n) + " booleans"};
  for (size_t i = 0; i < n; ++i) {
    if (!(*it)[i].is_boolean())
      throw BadRequest{std::string("field \"") + name + "\" must hold booleans"};
    flags[i] = (*it)[i].get<bool>();
  }
  return flags;
}

json Utf8Array(std::initializer_list<const std::string*> texts) {
  json a = json::array();
  for (const std::string* t : texts) a.push_back(Cp1251ToUtf8(*t));
  return a;
}

json Seed(const json& req) {
  const json& v = Field(req, "seed");
  if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 0xFFFFFFFFLL)
    throw BadRequest{"field \"seed\" must be a whole number 0..4294967295"};
  SeedRandom(static_cast<uint32_t>(v.get<long long>()));
  return {{"ok", true}};
}

json Rule(const json& req) {
  const std::string name = ToCp1251(StringField(req, "name"), "name");
  const auto in = Texts(req, "in", 3);
  const auto f = Flags(req, "flags", 5);
  bool ne1 = f[0], ne2 = f[1], ne3 = f[2], nm1 = f[3], nm2 = f[4];
  std::string out1, out2;
  RunRule(name, ne1, ne2, ne3, nm1, nm2, out1, out2, in[0], in[1], in[2]);
  return {
      {"out", Utf8Array({&out1, &out2})}, {"ne_int", {ne1, ne2, ne3}}, {"nmog_out", {nm1, nm2}}};
}

json Task(const json& req) {
  const std::string name = ToCp1251(StringField(req, "name"), "name");
  std::string in1, in2, in3, l1, l2, l3;
  RunTest(name, in1, in2, in3, l1, l2, l3);
  return {{"in", Utf8Array({&in1, &in2, &in3})}, {"lang", Utf8Array({&l1, &l2, &l3})}};
}

// The answer checker of a box with several right answers, called as the workbench calls it.
json Check(const json& req) {
  const std::string code = StringField(req, "code");
  const AnswerChecker check = AnswerCheckerFor(code);
  if (!check) throw BadRequest{"box \"" + code + "\" has no answer checker"};
  const auto in = Texts(req, "in", 3);
  const auto answer = Texts(req, "answer", 2);
  const auto ne = Flags(req, "ne_mark", 3);
  bool nmog = false;
  if (const auto it = req.find("nmog_mark"); it != req.end()) {
    if (!it->is_boolean()) throw BadRequest{"field \"nmog_mark\" must be a boolean"};
    nmog = it->get<bool>();
  }
  bool v1 = false, v2 = false;
  check(ne[0], ne[1], ne[2], nmog, nmog, answer[0], answer[1], in[0], in[1], in[2], v1, v2);
  return {{"verdict", v1}};
}

// Exactly the judging step of a hypothesis attempt; every field is required.
json Judge(const json& req) {
  const std::string code = ToCp1251(StringField(req, "code"), "code");
  if (!IsBoxCode(code))
    throw BadRequest{"field \"code\" must be a box code of the catalogue such as \"21102\""};
  for (const char* name : {"in", "answer", "ne_mark"}) Field(req, name);
  const auto in = Texts(req, "in", 3);
  const auto answer = Texts(req, "answer", 2);
  const auto ne = Flags(req, "ne_mark", 3);
  const json& nmog = Field(req, "nmog_mark");
  if (!nmog.is_boolean()) throw BadRequest{"field \"nmog_mark\" must be a boolean"};
  const Verdicts v = JudgeAttempt(code, {in[0], in[1], in[2]}, {answer[0], answer[1]},
                                  Marks{ne[0], ne[1], ne[2], nmog.get<bool>()});
  return {{"verdict", {v.out1, v.out2}}};
}

}  // namespace

std::string HandleBatchLine(const std::string& line) {
  try {
    const json req = json::parse(line);
    if (!req.is_object()) throw BadRequest{"a request must be a JSON object"};
    const std::string op = StringField(req, "op");
    json reply;
    if (op == "seed")
      reply = Seed(req);
    else if (op == "rule")
      reply = Rule(req);
    else if (op == "task")
      reply = Task(req);
    else if (op == "check")
      reply = Check(req);
    else if (op == "judge")
      reply = Judge(req);
    else
      throw BadRequest{"unknown op \"" + op + "\""};
    return reply.dump();
  } catch (const BadRequest& e) {
    return json{{"error", e.what}}.dump(-1, ' ', false, json::error_handler_t::replace);
  } catch (const json::exception& e) {
    return json{{"error", std::string("bad JSON: ") + e.what()}}.dump(
        -1, ' ', false, json::error_handler_t::replace);
  }
}

}  // namespace vornax
