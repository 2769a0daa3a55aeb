#include "pdvserver/email/fila_email.h"

#include "common/codec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QChar SeparadorMetadado(0xFE);

bool graveTexto(const QString& arquivo, const QStringList& linhas) {
    const QString temporario = arquivo + QStringLiteral(".tmp");
    QFile f(temporario);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QByteArray b;
    for (const QString& l : linhas) b += l.toUtf8() + "\r\n";
    if (f.write(b) != b.size() || !f.flush()) return false;
    f.close();
    QFile::remove(arquivo);
    return QFile::rename(temporario, arquivo);
}

bool leiaTexto(const QString& arquivo, QStringList& linhas) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return false;
    linhas = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    return true;
}

void mova(const QString& arquivo, const QString& pasta) {
    if (!QFile::exists(arquivo)) return;
    const QString destino = QDir(pasta).filePath(QFileInfo(arquivo).fileName());
    QFile::remove(destino);
    QFile::rename(arquivo, destino);
}

void MovaParaFalha(const QString& base, const QString& pastaEmail, const QString& motivo) {
    const QString falha = pastaEmail + QStringLiteral("FAIL/");
    QDir().mkpath(falha);
    mova(base + QStringLiteral(".h"), falha);
    mova(base + QStringLiteral(".b"), falha);
    if (!motivo.isEmpty()) graveTexto(falha + QFileInfo(base).fileName() + QStringLiteral(".r"), {motivo});
}

void MovaParaSucesso(const QString& base, const QString& pastaEmail, const QString& mensagem) {
    const QString sucesso = pastaEmail + QStringLiteral("SUCCESS/");
    QDir().mkpath(sucesso);
    mova(base + QStringLiteral(".h"), sucesso);
    mova(base + QStringLiteral(".b"), sucesso);
    if (!mensagem.isEmpty()) graveTexto(sucesso + QFileInfo(base).fileName() + QStringLiteral(".r"), {mensagem});
}

}  // namespace

QString CampoMetadado(const QString& chave, const QString& valor) {
    QString v = valor;
    v.remove(SeparadorMetadado).remove(u'[').remove(u']').remove(u'\r').remove(u'\n');
    return SeparadorMetadado + chave + u'=' + v + SeparadorMetadado;
}

QString LeiaMetadado(const QString& metadados, const QString& chave) {
    const QString marca = SeparadorMetadado + chave + u'=';
    const qsizetype i = metadados.indexOf(marca);
    if (i < 0) return {};
    const qsizetype inicio = i + marca.size();
    const qsizetype fim = metadados.indexOf(SeparadorMetadado, inicio);
    return metadados.mid(inicio, fim < 0 ? -1 : fim - inicio);
}

QString EnfileireEmail(const QString& pastaEmail, const QString& destinatario, const QString& assuntoComMetadados,
                       const QDate& ultimoDia, bool apagarAnexos, const QStringList& corpo, const QStringList& anexos) {
    static int sequencia = 0;
    const QString base = pastaEmail + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")) +
                         QString::number(++sequencia).rightJustified(6, u'0');
    QString assunto = assuntoComMetadados;
    assunto.remove(u'\r').remove(u'\n');
    QString para = destinatario.trimmed();
    para.remove(u'\r').remove(u'\n');
    if (!graveTexto(base + QStringLiteral(".b"), corpo)) return {};
    if (!graveTexto(base + QStringLiteral(".h"), {para, assunto, anexos.join(u';'),
                                                  apagarAnexos ? QStringLiteral("DEL") : QStringLiteral(" "),
                                                  ultimoDia.toString(QStringLiteral("ddMMyyyy"))})) {
        QFile::remove(base + QStringLiteral(".b"));
        return {};
    }
    return base;
}

bool EnvieEmailsPendentes(const QString& pastaEmail, const ContaSMTP& conta, const QString& remetente,
                          const QDate& hoje, const FimEnvioEmail& aoTerminar) {
    bool todos = true;
    const QStringList cabecalhos = QDir(pastaEmail).entryList({QStringLiteral("*.h")}, QDir::Files, QDir::Name);
    for (const QString& nome : cabecalhos) {
        const QString base = pastaEmail + nome.chopped(2);
        QStringList h, b;
        QString metadados;
        const auto falhe = [&](const QString& motivo, bool permanente = false) {
            MovaParaFalha(base, pastaEmail, motivo);
            todos = false;
            if (aoTerminar) aoTerminar(metadados, false, motivo, permanente);
        };
        if (!QFile::exists(base + QStringLiteral(".b"))) {
            falhe(QStringLiteral("Arquivo \".H\" faltando arquivo \".B\" correspondente."));
            continue;
        }
        if (!leiaTexto(base + QStringLiteral(".h"), h)) {
            falhe(QStringLiteral("Falha ao carregar arquivo \"Header\" para a memória."));
            continue;
        }
        if (h.size() > 1) {
            const qsizetype a = h[1].indexOf(u'[');
            if (a >= 0) metadados = h[1].mid(a + 1, h[1].lastIndexOf(u']') - a - 1);
        }
        if (!leiaTexto(base + QStringLiteral(".b"), b)) {
            falhe(QStringLiteral("Falha ao carregar arquivo \"Body\" para a memória."));
            continue;
        }
        if (h.size() <= 4) {
            falhe(QStringLiteral("Arquivo \"Header\" incompleto."));
            continue;
        }
        const QDate ultimo = QDate::fromString(h[4].trimmed(), QStringLiteral("ddMMyyyy"));
        const QStringList anexos = h[2].split(u';', Qt::SkipEmptyParts);
        if (!ultimo.isValid() || ultimo < hoje) {
            falhe(QStringLiteral("Data de envio expirou: ") + (ultimo.isValid() ? ultimo.toString(QStringLiteral("dd/MM/yyyy")) : h[4]));
        } else {
            EmailSMTP email;
            email.remetente = remetente;
            email.destinatario = h[0].trimmed();
            const qsizetype a = h[1].indexOf(u'[');
            email.assunto = (a < 0 ? h[1] : h[1].left(a)).trimmed();
            email.corpoHtml = b.join(QStringLiteral("\r\n"));
            email.anexos = anexos;
            QString mensagem;
            bool permanente = false;
            if (EnvieEmailSMTP(conta, email, mensagem, &permanente)) {
                MovaParaSucesso(base, pastaEmail, mensagem);
                if (aoTerminar) aoTerminar(metadados, true, mensagem, false);
            } else {
                falhe(mensagem, permanente);
            }
        }
        if (h[3].trimmed() == u"DEL")
            for (const QString& anexo : anexos) QFile::remove(anexo);
    }
    return todos;
}

void ApagueEmailsAntigos(const QString& pastaEmail, const QDate& hoje) {
    for (const QString& sub : {QString(), QStringLiteral("FAIL/"), QStringLiteral("SUCCESS/")}) {
        QDir pasta(pastaEmail + sub);
        for (const QFileInfo& f : pasta.entryInfoList(QDir::Files))
            if (f.lastModified().date().daysTo(hoje) >= 2) QFile::remove(f.absoluteFilePath());
    }
}
