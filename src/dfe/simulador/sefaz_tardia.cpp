// The simulated authority's late processing: a request it received and held ("tardia" in the
// script) is unknown to the consultation (217) until the authority gets round to it, which it
// does after such an answer, as a real authority whose processing lagged behind its front may.
#include "dfe/simulador/sefaz_simulada.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTimer>

#include <chrono>

namespace {

QString arquivoTardio(const QString& chave) { return QStringLiteral("TARDIOS/%1.json").arg(chave); }

bool mesmoNumeroTardio(const QJsonObject& o, const QString& cnpj, const QString& modelo, int serie, int numero) {
    return o.value(QStringLiteral("cnpj")).toString() == cnpj && o.value(QStringLiteral("modelo")).toString() == modelo &&
           o.value(QStringLiteral("serie")).toInt() == serie && o.value(QStringLiteral("numero")).toInt() == numero;
}

}  // namespace

bool SefazSimulada::numeroInutilizado(const QString& cnpj, const QString& modelo, int serie, int numero) const {
    const QDir inut(QDir(pastaEstado_).filePath(QStringLiteral("INUTILIZACOES")));
    for (const QString& nome : inut.entryList({QStringLiteral("%1-%2-%3-*.json").arg(cnpj, modelo).arg(serie)}, QDir::Files)) {
        const QStringList p = nome.chopped(5).split(u'-');
        if (numero >= p.value(3).toInt() && numero <= p.value(4).toInt()) return true;
    }
    return false;
}

void SefazSimulada::retenha(const QJsonObject& documento, int segundos) {
    QJsonObject o = documento;
    o.insert(QStringLiteral("segundos"), std::max(0, segundos));
    const QString chave = o.value(QStringLiteral("chave")).toString();
    grave(arquivoTardio(chave), o);
    tardios_[chave] = o;
}

void SefazSimulada::agendeTardio(const QString& chave) {
    const auto it = tardios_.find(chave);
    if (it == tardios_.end() || it->second.value(QStringLiteral("consultado")).toBool()) return;
    const int segundos = it->second.value(QStringLiteral("segundos")).toInt();
    it->second.insert(QStringLiteral("consultado"), true);
    it->second.insert(QStringLiteral("devido"), QDateTime::currentDateTimeUtc().addSecs(segundos).toString(Qt::ISODate));
    grave(arquivoTardio(chave), it->second);
    // After the answer in hand has gone: the consultation that found it unknown stays so.
    QTimer::singleShot(segundos * 1000, this, [this, chave] { processeTardio(chave); });
}

void SefazSimulada::processeTardio(const QString& chave) {
    const auto it = tardios_.find(chave);
    if (it == tardios_.end()) return;
    QJsonObject o = it->second;
    tardios_.erase(it);
    const QString cnpj = o.value(QStringLiteral("cnpj")).toString(), modelo = o.value(QStringLiteral("modelo")).toString();
    const int serie = o.value(QStringLiteral("serie")).toInt(), numero = o.value(QStringLiteral("numero")).toInt();
    QString cStat;
    if (documentos_.count(chave)) cStat = QStringLiteral("204");
    else if (numeroInutilizado(cnpj, modelo, serie, numero)) cStat = QStringLiteral("206");
    for (const auto& [k, d] : documentos_)
        if (cStat.isEmpty() && k != chave && mesmoNumeroTardio(d, cnpj, modelo, serie, numero)) cStat = QStringLiteral("539");
    if (cStat.isEmpty()) {
        cStat = QStringLiteral("100");
        o.remove(QStringLiteral("segundos"));
        o.remove(QStringLiteral("consultado"));
        o.remove(QStringLiteral("devido"));
        o.insert(QStringLiteral("cStat"), 100);
        o.insert(QStringLiteral("xMotivo"), QStringLiteral("Autorizado o uso da NF-e"));
        o.insert(QStringLiteral("nProt"), novoProtocolo());
        o.insert(QStringLiteral("dhRecbto"), agora());
        grave(QStringLiteral("DOCUMENTOS/%1.json").arg(chave), o);
        documentos_[chave] = o;
    }
    QFile::remove(QDir(pastaEstado_).filePath(arquivoTardio(chave)));
    jornal(QStringLiteral("NFeAutorizacao4"), QStringLiteral("PROCESSADO-TARDE"), QString::number(numero), chave, cStat);
}

void SefazSimulada::processeTardiosAntes(const QString& chave, const QString& cnpj, const QString& modelo, int serie,
                                         int numero) {
    QStringList antes;
    for (const auto& [k, o] : tardios_)
        if (k == chave || mesmoNumeroTardio(o, cnpj, modelo, serie, numero)) antes << k;
    for (const QString& k : antes) processeTardio(k);
}

void SefazSimulada::carregueTardios() {
    const QDir pasta(QDir(pastaEstado_).filePath(QStringLiteral("TARDIOS")));
    for (const QString& nome : pasta.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile f(pasta.filePath(nome));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        const QString chave = o.value(QStringLiteral("chave")).toString();
        if (chave.isEmpty()) continue;
        tardios_[chave] = o;
        // One already found unknown by a consultation before a restart keeps its time.
        if (!o.value(QStringLiteral("consultado")).toBool()) continue;
        const QDateTime devido = QDateTime::fromString(o.value(QStringLiteral("devido")).toString(), Qt::ISODate);
        const qint64 ms = devido.isValid() ? std::max<qint64>(0, QDateTime::currentDateTimeUtc().msecsTo(devido)) : 0;
        QTimer::singleShot(std::chrono::milliseconds(ms), this, [this, chave] { processeTardio(chave); });
    }
}
