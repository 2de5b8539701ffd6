#pragma once

#include "dataserver/dsconfig.h"
#include "dataserver/modds.h"

#include <QList>
#include <QString>

// Requests served as one group (group commit): they are worked out one after another, in
// their order, on the files in memory; then every changed file is written once, and only
// then may any of them be sent. A group of fifty requests costs the durable writes of one.
namespace DsBatch {

struct Request
{
    QString job; // a plain name with the extension of a text job or a G-code job (modDS::parseRequest)
    QString ip; // counted in the summary under this address
};

struct Served
{
    modDS::Outcome outcome; // r -1: nothing may be sent
    QString refusal; // why the job was refused (its bytes are no text job), or ""
};

// Serves the requests and counts every one of counted (the whole group, refused requests
// included) in DSSUM.TXT, in their order. The summary is written in the group's round of
// durable writes and ahead of the other files, so that whenever the program is killed it counts
// at least every request whose record was consumed. A job file that cannot be written is not
// served and its variable-text file does not advance for it; a variable-text file that cannot
// be written serves none of the requests that advanced it.
QList<Served> serve(const QList<Request> &requests, const DsConfig &config, const QList<Request> &counted);
// The same, counting the requests served.
QList<Served> serve(const QList<Request> &requests, const DsConfig &config);

} // namespace DsBatch
