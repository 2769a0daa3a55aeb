#include "dfe/fila/auxiliares_dfe.h"

#include "common/calendario.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valor.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "dfe/externo/biblioteca_dfe.h"
#include "dfe/fila/dfe_main.h"

#include <algorithm>
#include <QFileInfo>
#include <QMutex>
#include <QTimeZone>

#include <cmath>

namespace {

QString campoEnvolvidoDFe(const QString& valor) { return QChar(0xFE) + valor + QChar(0xFE); }

QString registro51(const QStringList& campos) {
    const QDateTime agora = relogio().agora();
    QString r = campoEnvolvidoDFe(QStringLiteral("51")) + campoEnvolvidoDFe(QString::number(ReturnDiaSerialHoje())) +
                campoEnvolvidoDFe(QString::number(agora.time().hour() * 60 + agora.time().minute()));
    for (const QString& c : campos) r += campoEnvolvidoDFe(c);
    return r;
}

}  // namespace

QString DFe_TraduzaMensagemErro(const QString& texto) {
    const QString t = UpperCaseAcentuado(texto).trimmed();
    if (t.contains(QStringLiteral("COULD NOT BE RESOLVED")) || t.contains(QStringLiteral("NÃO PÔDE SER RESOLVIDO")))
        return QStringLiteral("SEM conexão com a INTERNET para emissão do documento fiscal! Por favor, verifique as "
                              "conexões com a rede e tente novamente.");
    return texto;
}

int DFe_VerifiqueLimiteRejeicao(int rejeicao) {
    // The rejections are stamped with the database server's clock, and counted on it: a till
    // whose clock is behind or ahead of the server's would otherwise never see them. A stamp
    // ahead of that clock (set back since) has an unknown age and counts, up to an hour ahead.
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select REJEICAO, count(*) as QDE from DFE_HISTORICO_REJEICAO where ORIGEM = 0 and "
                                "REJEICAO = :REJEICAO and DATAHORA_REJEICAO between dateadd(-3600 second to "
                                "current_timestamp) and dateadd(3600 second to current_timestamp) group by REJEICAO"));
    q->parametro(QStringLiteral("REJEICAO"), rejeicao);
    int quantidade = 0;
    if (BD().FB_OpenQuery(*q) && !q->eof()) quantidade = q->campo(QStringLiteral("QDE")).inteiro();
    q->feche();
    t->confirme();
    if (quantidade > 2)
        TfrmMyTimerDialog::MostreDialogo(
            QStringLiteral("LIMITE DE TENTATIVAS DE EMISSÃO COM REJEICÃO ATIGIDO!"),
            QStringLiteral("Você já obteve a rejeição (") + QString::number(rejeicao) + QStringLiteral(") ") +
                QString::number(quantidade) + QStringLiteral(" vezes no intervalo de uma hora.") + QStringLiteral("\r\r") +
                QStringLiteral("A insistência na emissão de uma nota com erro poderá causar o bloqueio por \"CONSUMO "
                               "INDEVIDO\" conforme especificado na NT 2018.002.") +
                QStringLiteral("\r\r") + QStringLiteral("Revise o problema antes de uma nova tentativa de emissão."),
            bdOk, mrOk, 0, 0, 0);
    return quantidade;
}

bool DFe_ListeContingenciaPendente(QStringList& lista) {
    lista.clear();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select d.CHAVE_ACESSO, d.MODELO, d.SERIE, d.NUMERONF, d.SOLICITACAO_DATAHORA, d.STATUS, "
                                "c.TOTAL from DFE_MAIN d left join CUPOM_MAIN c on c.INDEXFIELD = d.INDEXFIELD_CUPOM_MAIN "
                                "where d.STATUS in (1001, 1003) order by d.INDEXFIELD"));
    if (!BD().FB_OpenQuery(*q)) return false;
    for (; !q->eof(); q->proximo()) {
        const QDateTime dh = q->campo(QStringLiteral("SOLICITACAO_DATAHORA")).dataHora();
        const Valor segundos = DataHoraToSegundos(dh.toString(QStringLiteral("dd/MM/yyyy")), dh.toString(QStringLiteral("HH:mm:ss")));
        const int status = q->campo(QStringLiteral("STATUS")).inteiro();
        lista << registro51({q->campo(QStringLiteral("CHAVE_ACESSO")).texto(), q->campo(QStringLiteral("MODELO")).texto(),
                             q->campo(QStringLiteral("SERIE")).texto(), q->campo(QStringLiteral("NUMERONF")).texto(),
                             QString::number(segundos.bruto() / 10000), QString::number(status),
                             q->campo(QStringLiteral("TOTAL")).texto(), DFe_StatusDescricao(status)});
    }
    q->feche();
    t->confirme();
    if (lista.isEmpty()) lista << registro51(QStringList(8, QString()));
    return true;
}

QString DFe_RetorneVencimentoCertificado(const QString& nomeSujeito, const QString& numeroSerie) {
    const QDate d = bibliotecaDFe().RetorneDataVencimento(nomeSujeito, numeroSerie);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QDateTime DFe_DataHoraDoXML(const QString& texto) {
    QString s = texto.trimmed();
    const qsizetype t = s.indexOf('T');
    // The zone is dropped whatever its sign ("-03:00", "+00:00" or "Z"), not applied.
    const qsizetype zona = std::max({s.lastIndexOf('-'), s.lastIndexOf('+'), s.lastIndexOf('Z')});
    if (t > 0 && zona > t) s = s.left(zona);
    s.replace('T', ' ');
    return QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool DFe_LimpeAtividadeNFCe(int dias) {
    const QString limite = relogio().agora().date().addDays(-dias).toString(QStringLiteral("dd/MM/yyyy"));
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("delete from DFE_PEMUNFCE_ACT where DATAHORA < :LIMITE"));
    q->parametro(QStringLiteral("LIMITE"), DataHoraToSegundos(limite, QStringLiteral("00:00:00")));
    if (!BD().FB_ExecQueryProtegidoSilencioso(*q, *t)) return false;
    return q->linhasAfetadas() > 0;
}

QString DFe_DataHoraISO(const QString& data, const QString& hora) {
    const QDateTime dh = QDateTime::fromString(data + ' ' + hora, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return dh.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

namespace {

// The zone of each state (the ones not named keep Brasília's), and its offset when the machine
// lacks the zone database.
QTimeZone fusoDoEstado(const QString& uf) {
    static const struct {
        const char* ufs;
        const char* nome;
        int horas;
    } Fusos[] = {{"AC", "America/Rio_Branco", -5},        {"AM", "America/Manaus", -4},
                 {"RR", "America/Boa_Vista", -4},         {"RO", "America/Porto_Velho", -4},
                 {"MT", "America/Cuiaba", -4},            {"MS", "America/Campo_Grande", -4},
                 {"PA AP", "America/Belem", -3},          {"TO", "America/Araguaina", -3},
                 {"MA PI CE RN PB", "America/Fortaleza", -3}, {"PE", "America/Recife", -3},
                 {"AL SE", "America/Maceio", -3},         {"BA", "America/Bahia", -3}};
    const QString u = uf.trimmed().toUpper();
    const char* nome = "America/Sao_Paulo";
    int horas = -3;
    if (u.size() == 2)
        for (const auto& f : Fusos)
            if (QString::fromLatin1(f.ufs).split(u' ').contains(u)) {
                nome = f.nome;
                horas = f.horas;
            }
    const QTimeZone z{QByteArray(nome)};
    return z.isValid() ? z : QTimeZone(horas * 3600);
}

}  // namespace

QTimeZone DFe_FusoDaEstacao() {
    // Read once per settings file and state; a changed file is read again. The spooler's threads
    // build documents too.
    static QMutex trava;
    const QMutexLocker travado(&trava);
    static QString chaveLida;
    static QTimeZone fuso;
    const QString arquivo = ArquivoConfigINI();
    const QString uf = frmMain().UF;
    const QFileInfo info(arquivo);
    const QString chave = arquivo + u'|' + uf + u'|' +
                          (info.exists() ? QString::number(info.lastModified().toMSecsSinceEpoch()) + u'|' +
                                               QString::number(info.size())
                                         : QString());
    if (chave == chaveLida && fuso.isValid()) return fuso;
    QString nome;
    if (info.exists()) {
        QStringList config;
        if (CarregueConfigINI(config))
            nome = LeiaINIOriginal(QStringLiteral("Sistema - Configuracoes Gerais"), QStringLiteral("FusoHorario"), config).trimmed();
    }
    const QTimeZone escolhido(nome.toLatin1());
    fuso = !nome.isEmpty() && escolhido.isValid() ? escolhido : fusoDoEstado(uf);
    chaveLida = chave;
    return fuso;
}

QDateTime DFe_NaEstacao(const QDateTime& quando) { return quando.isValid() ? quando.toTimeZone(DFe_FusoDaEstacao()) : quando; }

QDateTime DFe_AgoraNaEstacao() { return DFe_NaEstacao(relogio().agora()); }

QDateTime DFe_DataHoraXMLNaEstacao(const QString& texto) {
    const QString s = texto.trimmed();
    const QDateTime comFuso = QDateTime::fromString(s, Qt::ISODate);
    if (comFuso.isValid() && comFuso.timeSpec() != Qt::LocalTime) return DFe_NaEstacao(comFuso);
    // Without an offset the text is already the station's time.
    QDateTime local = QDateTime::fromString(s.left(19), Qt::ISODate);
    if (local.isValid()) local = QDateTime(local.date(), local.time(), DFe_FusoDaEstacao());
    return local;
}

QString DFe_FusoHorario() {
    const QDateTime agora = DFe_AgoraNaEstacao();
    const int horas = agora.offsetFromUtc() / 3600;  // the daylight bias is in the offset already
    // Signed both ways: an XML date-time's zone needs its "+" too.
    return (horas < 0 ? QStringLiteral("-") : QStringLiteral("+")) + QStringLiteral("%1").arg(std::abs(horas), 2, 10, QLatin1Char('0')) +
           QStringLiteral(":00");
}

QString DFe_DataHoraUTC(const QString& data, const QString& hora) { return DFe_DataHoraISO(data, hora) + DFe_FusoHorario(); }

QString DFe_LinhaTracejada(int quantidade) { return QString(std::max(0, quantidade), '-'); }

int DFe_PercentualDaLargura(int percentual, int largura) {
    return int(std::lround(double(largura) * percentual / 100.0));
}

void DFe_CopieLinhasAteMarcador(int primeira, const QString& marcador, const QStringList& origem, QStringList& destino) {
    destino.clear();
    for (int i = std::max(0, primeira); i < origem.size(); ++i) {
        destino << origem[i];
        if (origem[i].contains(marcador)) break;
    }
}
