// The pending fuelings report of the fiscal menu and the pump alerts the nozzle panel prints.
#include "pumps/alertas_bicos.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/valores.h"
#include "coupon/estado_cupom.h"
#include "data/bd.h"
#include "data/bdaut.h"
#include "data/consulta.h"
#include "printers/impfiscal.h"
#include "pumps/cache_bicos.h"
#include "pumps/painel_bicos.h"
#include "registry/nozzles/tanques.h"
#include "sales/tela_vendas.h"

#include <QMap>

#include <algorithm>
#include <functional>
#include <vector>

QString EncerranteOnzeCaracteres(Valor encerrante) {
    QString texto = ValorToTexto3Dec(encerrante < Valor() ? Valor() : encerrante);
    if (texto.size() > 11) return texto.right(11);
    return texto.rightJustified(11, u'0');
}

QString LinhaAbastecimentoPendente(int32_t bico, Valor encerrante, Valor volume) {
    return QStringLiteral("#AP:B") + IntToStrZeros(2, bico).left(2) + QStringLiteral(" EI") +
           EncerranteOnzeCaracteres(encerrante - volume) + QStringLiteral(" EF") + EncerranteOnzeCaracteres(encerrante) +
           QStringLiteral(" V") + ValorToTexto3Dec(volume);
}

bool LinhasAbastecimentosPendentes(QStringList& lista, int larguraRelatorio) {
    lista.clear();
    TBD& bd = BD();
    if (!frmMain().Config.LeituraBombasAtiva || !frmMain().BDAutConectado || !bd.FB_ConexaoValida(&bd.IB_ConnectionAUT))
        return false;
    ConsultaPtr q;
    TransacaoPtr t;
    bd.FB_CriarQueryConexao(bd.FB_ConexaoAUTDaThread(), q, t);
    q->definaSQL(QStringLiteral("select BICO, ORIGEM, ENCERRANTE, VOLUME from ABASTECIMENTOS where DELETED <> 'T' "
                                "order by INDEXFIELD"));
    if (!bd.FB_OpenQuery(*q)) return false;
    const CacheBicos& cache = cacheBicos();
    for (; !q->eof(); q->proximo()) {
        const int32_t bico = cache.BICOS_ReturnBicoByHexa(q->campo(QStringLiteral("BICO")).texto().trimmed());
        const int32_t origem = q->campo(QStringLiteral("ORIGEM")).inteiro();
        if (bico < 1 || origem == 8 || origem == 9) continue;
        lista << LinhaAbastecimentoPendente(bico, q->campo(QStringLiteral("ENCERRANTE")).valor(),
                                            q->campo(QStringLiteral("VOLUME")).valor());
    }
    q->feche();
    if (lista.isEmpty()) return false;
    // By nozzle; a nozzle's fuelings keep their order.
    std::stable_sort(lista.begin(), lista.end(), [](const QString& a, const QString& b) { return a.left(7) < b.left(7); });
    lista.prepend(QStringLiteral("ABASTECIMENTOS PENDENTES").leftJustified(larguraRelatorio, u' ', true));
    return true;
}

// ------------------------------------------------------------------ pump alerts

namespace {

// The sales screen is up with no document on it nor in its memory.
bool telaVendasLivre() {
    const TelaVendas* tela = telaVendas();
    return tela && !tela->CupomAbertoNaTela() && tela->documento().itens().isEmpty();
}

QString alinhada(const QString& linha, int largura) { return linha.leftJustified(largura, u' ', true); }

QString doisAlerta(int32_t numero) { return IntToStrZeros(2, numero).left(2); }

struct LinhaMonitor {
    int32_t indexfield = 0, numero = 0, entPub = 0, saiPub = 0;
    Valor entrada, saida, valorEntrada, valorSaida;
};

// The rows of the query, read whole before anything is printed or changed; false when the
// automation database cannot be read.
bool leiaMonitor(const QString& sql, std::vector<LinhaMonitor>& linhas) {
    linhas.clear();
    TBD& bd = BD();
    if (!frmMain().BDAutConectado || !bd.FB_ConexaoValida(&bd.IB_ConnectionAUT)) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    bd.FB_CriarQueryConexao(bd.FB_ConexaoAUTDaThread(), q, t);
    q->definaSQL(sql);
    if (!bd.FB_OpenQuery(*q)) return false;
    for (; !q->eof(); q->proximo()) {
        LinhaMonitor l;
        l.indexfield = q->campo(QStringLiteral("INDEXFIELD")).inteiro();
        l.numero = q->campo(QStringLiteral("NUMERO")).inteiro();
        l.entrada = q->campo(QStringLiteral("DH_ENTRADA")).valor();
        l.saida = q->campo(QStringLiteral("DH_SAIDA")).valor();
        l.valorEntrada = q->campo(QStringLiteral("VALOR_ENTRADA")).valor();
        l.valorSaida = q->campo(QStringLiteral("VALOR_SAIDA")).valor();
        l.entPub = q->campo(QStringLiteral("ENT_PUB")).inteiro();
        l.saiPub = q->campo(QStringLiteral("SAI_PUB")).inteiro();
        linhas.push_back(l);
    }
    q->feche();
    return true;
}

// A statement on the automation database with its values bound, run protected.
bool executeAut(const QString& sql, const std::function<void(Consulta&)>& parametros) {
    TBD& bd = BD();
    ConsultaPtr q;
    TransacaoPtr t;
    bd.FB_CriarQueryConexao(bd.FB_ConexaoAUTDaThread(), q, t);
    q->definaSQL(sql);
    parametros(*q);
    return bd.FB_EXECSQLPROTECTED_Query(*q, *t);
}

// The nozzle's line, or the lines that say its fuel could not be found.
QStringList linhasBico(int32_t numero) {
    const QString linha = LinhaBicoAlerta(numero);
    if (!linha.isEmpty()) return {linha};
    return {doisAlerta(numero) + QStringLiteral(" (ERRO AO IDENTIFICAR COMBUSTIVEL"),
            QStringLiteral("VINCULADO AO BICO! ENTRE EM CONTATO COM A PEMU"),
            QStringLiteral("SISTEMAS PARA ANALISE DE INTEGRIDADE DE SUA BASE"), QStringLiteral("DE DADOS.")};
}

// Prints a named report with its notice on the processing window; true when printed.
bool imprimaAlerta(const QString& aviso, const QString& nome, const QStringList& linhas) {
    EstadoMain& e = frmMain();
    e.ProcessandoAbrirSemBarra(aviso);
    e.MostrarStatus(QStringLiteral("Comunicando com a impressora, aguarde..."));
    QString mensagem;
    const uint16_t r = ImpFiscal_ImprimeRelatorioGerencialNomeado(uint16_t(e.PortaECF), nome, linhas, 1, mensagem);
    e.MostrarStatus(QString());
    e.ProcessandoFechar();
    return r == 0;
}

// Marks the loss (ENT) or the return (SAI) of a row as printed by this terminal.
bool marquePublicado(const char* lado, int32_t indexfield) {
    const QString l = QString::fromLatin1(lado);
    return executeAut(QStringLiteral("UPDATE MONITOR_ATV SET %1_PUB = :PDV, %1_PUB_DH = :AGORA, %1_PUB_WHO = :ECF "
                                     "WHERE INDEXFIELD = :ID")
                          .arg(l),
                      [&](Consulta& q) {
                          q.parametro(QStringLiteral("PDV"), frmMain().NumeroPDV);
                          q.parametro(QStringLiteral("AGORA"), ReturnSegundosAgora());
                          q.parametro(QStringLiteral("ECF"), frmMain().NumeroSerieECF.left(30));
                          q.parametro(QStringLiteral("ID"), indexfield);
                      });
}

}  // namespace

QString LinhaBicoAlerta(int32_t bico) {
    RegCombustivel c;
    if (!ReturnCombustivel_ByCodigoVenda(bico, c)) return {};
    return doisAlerta(bico) + QStringLiteral(" (") + QString::number(c.leia<"CodigoCombustivel">().parteInteira()) +
           QStringLiteral(" - ") + c.leia<"Descricao">().trimmed() + ')';
}

int LarguraRelatorioAlertas() { return frmMain().ColunasECF > 0 ? frmMain().ColunasECF : 40; }

void RelatorioSemComunicacao(QStringList& lista, int largura) {
    lista.clear();
    if (!estadoCupom().RegrasPAF || !telaVendasLivre()) return;
    std::vector<LinhaMonitor> linhas;
    if (!leiaMonitor(QStringLiteral("SELECT * FROM MONITOR_ATV WHERE DH_ENTRADA > 0 AND DH_SAIDA = 0 "
                                    "ORDER BY NUMERO ASC"),
                     linhas) ||
        linhas.empty())
        return;
    // The module stamps its rows with its machine's clock, the automation database's: now is read
    // there too, never on this till's clock.
    const Valor agora = BD().FB_DataHoraServidorAUT();
    lista << alinhada(QStringLiteral("ALERTA: SEM COMUNICAÇÃO"), largura) << QString(largura, u' ');
    for (const LinhaMonitor& l : linhas) {
        QString bico = LinhaBicoAlerta(l.numero);
        if (bico.isEmpty()) bico = doisAlerta(l.numero) + QStringLiteral(" (ERRO TABELA COMBUSTIVEL)");
        QString data, hora;
        SegundosToDataHoraTextos(agora, data, hora);
        lista << alinhada(bico, largura) << alinhada(QStringLiteral("INICIO:") + SegundosToDataHora(l.entrada), largura)
              << alinhada(QStringLiteral("FIM:") + hora, largura)
              << alinhada(QStringLiteral("TEMPO:") + SegundosToDuracao(agora - l.entrada), largura)
              << alinhada(QStringLiteral("#SC:B") + doisAlerta(l.numero) + QStringLiteral(" EF") +
                              EncerranteOnzeCaracteres(l.valorEntrada),
                          largura)
              << QString(largura, u' ');
    }
}

void PainelBicos::DefinaStatusBico(int32_t numero, QChar status) {
    const int i = indiceBico(numero);
    if (i < 0 || bicos_[size_t(i)].Status == status) return;
    bicos_[size_t(i)].Status = status;
    mudou();
}

void PainelBicos::DefinaStatusTodos(QChar status) {
    for (BicoPainel& b : bicos_) b.Status = status;
    mudou();
}

void PainelBicos::MonitoreComunicacaoBicos() {
    EstadoMain& e = frmMain();
    // The checks' cadence is monotonic; the interruptions' ages are on the clock of the module's
    // machine, which stamped them and which the automation database's clock reads.
    const Valor instante = ReturnSegundosMonotonicos();
    if (!estadoCupom().RegrasPAF || instante < ProximaVerificacaoComunicacao || e.ModoDFe() || !telaVendasLivre()) return;
    const Valor agora = BD().FB_DataHoraServidorAUT();
    const Valor limite = Valor::deInteiro(int64_t(LimiteSemComunicacao) * 60);
    DefinaStatusTodos(u'L');
    ProximaVerificacaoComunicacao = instante + Valor::deInteiro(30);
    std::vector<LinhaMonitor> linhas;
    if (!leiaMonitor(QStringLiteral("SELECT * FROM MONITOR_ATV WHERE ENT_PUB = 0 OR SAI_PUB = 0 ORDER BY NUMERO ASC"),
                     linhas))
        return;
    const int largura = LarguraRelatorioAlertas();
    for (const LinhaMonitor& l : linhas) {
        // A row without the moment of its loss, or returning before it, is no interruption: it
        // would report one of decades.
        if (l.numero <= 0 || l.entrada <= Valor() || (l.saida > Valor() && l.saida < l.entrada)) continue;
        DefinaStatusBico(l.numero, u'F');
        const Valor tempo = (l.saida > Valor() ? l.saida : agora) - l.entrada;
        const bool perda = l.entPub == 0 && tempo > limite;
        const bool retorno = l.saiPub == 0 && l.saida > Valor() && tempo > limite;
        if (l.saiPub == 0 && l.saida > Valor() && !retorno) {
            executeAut(QStringLiteral("DELETE FROM MONITOR_ATV WHERE INDEXFIELD = :ID"),
                       [&](Consulta& q) { q.parametro(QStringLiteral("ID"), l.indexfield); });
            DefinaStatusBico(l.numero, u'L');
            continue;
        }
        if (perda) {
            QStringList texto{alinhada(QStringLiteral("ALERTA: PERDA DE COMUNICACAO"), largura), QString(largura, u' ')};
            for (const QString& b : linhasBico(l.numero)) texto << alinhada(b, 48);
            texto << alinhada(QStringLiteral("INICIO:") + SegundosToDataHora(l.entrada), 48)
                  << alinhada(QStringLiteral("#PC:B") + doisAlerta(l.numero) + QStringLiteral(" EF") +
                                  EncerranteOnzeCaracteres(l.valorEntrada),
                              48);
            if (!imprimaAlerta(QStringLiteral("ALERTA: PERDA DE COMUNICAÇÃO\r\rAguarde a impressão do relatório e "
                                              "verifique o porque desta ocorrência!"),
                               QStringLiteral("ALERTA: PERDA C"), texto)) {
                ProximaVerificacaoComunicacao = instante + Valor::deInteiro(5);
                return;
            }
            marquePublicado("ENT", l.indexfield);
        }
        if (retorno) {
            QStringList texto{alinhada(QStringLiteral("ALERTA: RETORNO DE COMUNICACAO"), largura), QString(largura, u' ')};
            for (const QString& b : linhasBico(l.numero)) texto << alinhada(b, 48);
            texto << alinhada(QStringLiteral("INICIO:") + SegundosToDataHora(l.entrada), 48)
                  << alinhada(QStringLiteral("FIM:") + SegundosToDataHora(l.saida), 48)
                  << alinhada(QStringLiteral("TEMPO:") + SegundosToDuracao(l.saida - l.entrada), 48)
                  << alinhada(QStringLiteral("#RC:B") + doisAlerta(l.numero) + QStringLiteral(" EF") +
                                  EncerranteOnzeCaracteres(l.valorSaida),
                              48);
            if (!imprimaAlerta(QStringLiteral("ALERTA: RETORNO DE COMUNICAÇÃO\r\rImprimindo relatório de retorno de "
                                              "comunicação do bico, aguarde..."),
                               QStringLiteral("ALERTA: RET COM"), texto)) {
                ProximaVerificacaoComunicacao = instante + Valor::deInteiro(5);
                return;
            }
            marquePublicado("SAI", l.indexfield);
            DefinaStatusBico(l.numero, u'L');
        }
    }
    ProximaVerificacaoComunicacao = ReturnSegundosMonotonicos() + Valor::deInteiro(30);
}

QString FiguraPerdaCombustivel(Valor falta) {
    return ValorToTextoMilhar(3, falta + Valor::deInteiro(1000000)).right(10);
}

QString LinhaPerdaCombustivel(int32_t tanque, Valor falta, const QString& combustivel) {
    return QStringLiteral("#PE:TQ= ") + doisAlerta(tanque) + QStringLiteral(" VOL= ") + FiguraPerdaCombustivel(falta) + ' ' +
           combustivel;
}

void PainelBicos::PAF_VerifiqueSeTemosPerdaDeCombustivel() {
    if (!estadoCupom().RegrasPAF || frmMain().PortaECF == 0 || !telaVendasLivre() || bicos_.empty()) return;
    QMap<int32_t, Valor> pendentes;
    for (const BicoPainel& b : bicos_) pendentes[b.TanqueLMC] += b.VolumePendente;
    const int largura = LarguraRelatorioAlertas();
    for (auto it = pendentes.constBegin(); it != pendentes.constEnd(); ++it) {
        Valor estoque;
        if (it.value() <= Valor() || !ReturnEstoqueTanque_ByTanqueLMC(it.key(), estoque)) continue;
        const Valor diferenca = estoque - it.value();
        if (diferenca >= Valor()) continue;
        RegCombustivel c;
        const QString combustivel = ReturnCombustivel_ByTanqueLMC(it.key(), c) ? c.leia<"Descricao">().trimmed()
                                                                               : QStringLiteral("!ERRO TABELA COMBUSTIVEIS!");
        const Valor falta = Valor() - diferenca;
        const Valor registrado = falta + Valor::deInteiro(1000000);
        const QString linha = LinhaPerdaCombustivel(it.key(), falta, combustivel);
        if (TBDAut::instancia().LerPerdaCombustivel(ReturnDiaSerialHoje(), it.key(), registrado)) continue;
        if (!imprimaAlerta(QStringLiteral("ALERTA: PERDA DE COMBUSTÍVEIS\r\rImprimindo relatório fiscal, aguarde..."),
                           QStringLiteral("ALERTA: PERDA DE COMBUSTIVEL"),
                           {alinhada(QStringLiteral("PERDA DE COMBUSTIVEIS"), largura), alinhada(linha, largura),
                            QString(largura, u' ')}))
            continue;
        TBDAut::instancia().GravarPerdaCombustivel(linha, it.key(), registrado);
    }
}

bool PAF_ExigePerdaCombustivel() {
    static const QStringList estados{"GO", "RJ", "SC", "DF", "ES", "BA"};
    return estadoCupom().RegrasPAF && estados.contains(frmMain().UF.trimmed().toUpper());
}
