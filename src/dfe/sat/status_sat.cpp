#include "dfe/sat/status_sat.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/protecao_relogio.h"
#include "common/relogio.h"
#include "data/bd.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/fila/configuracao_dfe.h"
#include "dfe/sat/chamadas_sat.h"
#include "server/estado_servidor.h"
#include "dfe/sat/sat_servidor.h"
#include "dfe/spooler/spooler_servidor.h"

#include <QDateTime>

#include <cstdlib>

QStringList SAT_CamposStatus(const QStringList& lista, int codigo) {
    QStringList campos(28, QString());
    for (int i : {0, 1, 3, 5}) campos[i] = QStringLiteral("(N/D)");
    campos[2] = QStringLiteral("ERRO AO LER STATUS (SAT_CHECKSTATUSEQUIPAMENTO)");
    for (int i = 7; i <= 13; ++i) campos[i] = QString::fromUtf8(EstadoSAT::SemConexao);
    // In operation the list is the whole status; otherwise only ConsultarSAT's five fields.
    const int recebidos = codigo == CodigoSAT::StatusOperacional ? 28 : 5;
    for (int i = 0; i < recebidos && i < lista.size(); ++i) campos[i] = lista[i];
    return campos;
}

QString SAT_TextoEstadoOperacao(const QString& campo, const QString& anterior) {
    if (campo.trimmed().isEmpty()) return QStringLiteral("(N/D)");
    switch (campo.trimmed().toInt()) {
    case 0: return QStringLiteral("DESBLOQUEADO");
    case 1: return QStringLiteral("BLOQUEIO SEFAZ");
    case 2: return QStringLiteral("BLOQUEIO CONTRIBUINTE");
    case 3: return QStringLiteral("BLOQUEIO AUTÔNOMO");
    case 4: return QStringLiteral("BLOQUEIO PARA DESATIVAÇÃO");
    default: return anterior;
    }
}

int SAT_QuantidadePendente(const QString& primeira, const QString& ultima) {
    const int p = primeira.mid(31, 6).toInt(), u = ultima.mid(31, 6).toInt();
    int quantidade = std::abs(u - p);
    if (p != 0 && u != 0) ++quantidade;
    return quantidade;
}

void SAT_NivelBateria(const QString& nivel, int& percentual, QString& cor) {
    const QString n = nivel.trimmed().toUpper();
    if (n.startsWith(QLatin1String("ALT"))) {
        percentual = 100;
        cor = QStringLiteral("lime");
    } else if (n.startsWith(QLatin1String("BAI"))) {
        percentual = 30;
        cor = QStringLiteral("red");
    } else {
        percentual = 60;
        cor = QStringLiteral("yellow");
    }
}

bool LocalizeDFePorChave(const QString& chave, DadosDFe& dados) {
    QString digitos;
    for (QChar c : chave)
        if (c.isDigit()) digitos += c;
    if (digitos.isEmpty() || !frmMain().BDServerConectado) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select first 1 INDEXFIELD from DFE_MAIN where CHAVE_ACESSO = :CHAVE order by INDEXFIELD desc"));
    q->parametro(QStringLiteral("CHAVE"), digitos);
    int32_t id = 0;
    if (BD().FB_OpenQuery(*q) && !q->eof()) id = q->campo(QStringLiteral("INDEXFIELD")).inteiro();
    q->feche();
    t->confirme();
    return id > 0 && DFe_RetorneDados(id, dados);
}

namespace {

// The device's clock against the computer's: beyond a minute it is marked, and the clock guard
// restarts from the computer's time once the operator was told (beyond five minutes) to set it.
void confiraRelogioSAT(EstadoSAT& sat) {
    const QString data = sat.Relogio.left(10), hora = sat.Relogio.mid(11, 8);
    const QDateTime dispositivo = QDateTime::fromString(data + u' ' + hora, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    sat.RelogioDivergente = dispositivo.isValid() && std::llabs(dispositivo.secsTo(relogio().agora())) > 60;
    if (!sat.RelogioDivergente) return;
    ProtecaoRelogio& guarda = protecaoRelogio();
    guarda.Pare();
    ConferirDataHoraECF(data, hora, true);
    guarda.Inicie();
}

// The oldest CF-e waiting for transmission: looked up once per number, marked by its age.
void atualizePendenteSAT(EstadoSAT& sat) {
    const int primeiro = sat.PriCFe.mid(31, 6).toInt(), ultimo = sat.UltCFe.mid(31, 6).toInt();
    sat.NumeroCFePendente = QString::number(primeiro);
    sat.QdeCFePendente = SAT_QuantidadePendente(sat.PriCFe, sat.UltCFe);
    if (primeiro == 0 || ultimo == 0) return;
    const QString numero = QStringLiteral("Nº ") + QString::number(primeiro);
    if (sat.DadosCFePendente.contains(numero)) return;
    sat.DadosCFePendente = numero + u' ';
    sat.DadosCFePendenteDica = QStringLiteral("CUPOM MAIS ANTIGO PENDENTE PARA ENVIO\r\rNº : ") + QString::number(primeiro) + u'\r';
    sat.CorFonteCFePendente = QStringLiteral("silver");
    sat.CorFundoCFePendente.clear();
    DadosDFe d;
    if (!LocalizeDFePorChave(sat.PriCFe, d)) return;
    const bool normal = d.STATUS == StatusDFe::Emitido;
    sat.DadosCFePendente += normal ? QStringLiteral("(N) ") : QStringLiteral("(C) ");
    sat.DadosCFePendenteDica += normal ? QStringLiteral("STATUS : NORMAL\r") : QStringLiteral("STATUS : CANCELADO\r");
    sat.MarcaCFePendente = normal ? QStringLiteral("N") : QStringLiteral("C");
    const QString data = d.SOLICITACAO_DATAHORA.date().toString(QStringLiteral("dd/MM/yyyy"));
    sat.DataHoraCFePendente = data + u' ' + d.SOLICITACAO_DATAHORA.time().toString(QStringLiteral("HH:mm:ss"));
    sat.DadosCFePendente += u' ' + data;
    sat.DadosCFePendenteDica += QStringLiteral("EMISSÃO : ") + data + u'\r';
    const qint64 dias = d.SOLICITACAO_DATAHORA.date().daysTo(relogio().agora().date());
    if (dias > 0) sat.DadosCFePendenteDica += QStringLiteral("\rPENDENTE HA %1 DIA(S)").arg(dias);
    if (dias > 1) sat.CorFonteCFePendente = QStringLiteral("yellow");
    if (dias > 3) sat.CorFundoCFePendente = QStringLiteral("maroon");
}

}  // namespace

void SAT_AtualizeStatusServidor(EstadoSAT& sat) {
    QStringList lista;
    const int codigo = SAT_ConsultarSAT(lista);
    const QStringList c = SAT_CamposStatus(lista, codigo);
    if (codigo == CodigoSAT::StatusOperacional && !c[5].trimmed().isEmpty()) sat.Serie = c[5].left(50);
    sat.DataHoraUltimoStatus = relogio().agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    sat.NumeroSessao = c[0];
    sat.EEEEE = c[1];
    sat.Mensagem = c[2];
    sat.Cod = c[3];
    sat.MensagemSEFAZ = c[4];
    sat.TipoLAN = c[6];
    sat.IP = c[7];
    sat.Mac = c[8];
    sat.Mask = c[9];
    sat.Gateway = c[10];
    sat.DNS1 = c[11];
    sat.DNS2 = c[12];
    sat.StatusLAN = c[13];
    SAT_NivelBateria(c[14], sat.Bateria, sat.CorBateria);
    sat.MemTotal = c[15];
    sat.MemOcupada = c[16];
    sat.Relogio = c[17].trimmed().isEmpty() ? QString() : SAT_FormateDataHora(c[17]);
    sat.VersaoSB = c[18];
    sat.VersaoLayout = c[19];
    sat.UltimoCFe = c[20];
    sat.PriCFe = c[21];
    sat.UltCFe = c[22];
    sat.DataHoraUltCFe = c[23];
    sat.UltComunicacaoSEFAZ = c[24];
    sat.CD_Emissao = SAT_FormateData(c[25]);
    sat.CD_Validade = SAT_FormateData(c[26]);
    sat.EstadoOperacaoMsg = SAT_TextoEstadoOperacao(c[27], sat.EstadoOperacaoMsg);
    sat.EstadoOperacaoDica = c[27].trimmed();
    sat.EstadoOperacao = c[27].trimmed().toInt();
    sat.EstadoOperacaoVazio = c[27].trimmed().isEmpty();
    sat.RelogioDivergente = false;
    confiraRelogioSAT(sat);
    atualizePendenteSAT(sat);
}

QStringList SAT_DiagnosticoEquipamento() {
    QStringList lista;
    const int codigo = SAT_ConsultarSAT(lista);
    MostreMensagem(QString::number(codigo));
    QStringList linhas{QStringLiteral("CFG_DFe_NomeSpooler=") + estadoServidor().MaquinaSpoolerSAT};
    switch (DFe_FabricanteSATDoCodigo(estadoServidor().FabricanteSAT)) {
    case 0: linhas << QStringLiteral("CFG_DFe_SAT_Fabricante=DIMEP"); break;
    case 1: linhas << QStringLiteral("CFG_DFe_SAT_Fabricante=TANCA"); break;
    case 9: linhas << QStringLiteral("CFG_DFe_SAT_Fabricante=EMULADOR"); break;
    default: break;
    }
    linhas << QStringLiteral("CFG_DFe_SAT_CodigoDeAtivacao=") + SAT_CodigoMascarado(CodigoAtivacaoSAT()) << QStringLiteral(" ")
           << QStringLiteral("SAT_CheckStatusEquipamento:");
    while (!lista.isEmpty() && lista.last().isEmpty()) lista.removeLast();
    linhas << lista;
    SaveFileFromStringList(caminho(frmMain().PastaPrograma, QStringLiteral("SAT_CHECKSTATUS_EQUIPAMENTO.TXT")), linhas);
    return linhas;
}

QString ConvertaTamanhoParaBytes(const QString& tamanho) {
    QString digitos, letras;
    for (QChar c : tamanho) {
        if (c.isDigit()) digitos += c;
        else if (c.isLetter()) letras += c;
    }
    const qint64 n = digitos.left(18).toLongLong();
    const QString u = letras.trimmed().toUpper();
    const auto eh = [&u](std::initializer_list<const char*> nomes) {
        for (const char* nome : nomes)
            if (u == QLatin1String(nome)) return true;
        return false;
    };
    qint64 fator = 1;
    if (eh({"KB", "KILOBYTE", "KILOBYTES", "KBYTE", "KBYTES"})) fator = 1024;
    else if (eh({"MB", "MEGABYTE", "MEGABYTES", "MBYTE", "MBYTES"})) fator = 1048576;
    else if (eh({"GB", "GIGABYTE", "GIGABYTES", "GBYTE", "GBYTES"})) fator = 1073741824;
    return QString::number(n * fator);
}
