#include "venda/recuperacao_venda.h"

#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/valores.h"
#include "coupon/apos_venda.h"
#include "coupon/cancelamento_cupom.h"
#include "coupon/cupom_registros.h"
#include "coupon/cupom_sql.h"
#include "coupon/estado_cupom.h"
#include "coupon/fechamento_cupom.h"
#include "coupon/grande_total.h"
#include "coupon/grava_cupom.h"
#include "coupon/opn.h"
#include "coupon/tela_vendas_cupom.h"
#include "customers/gravacao_cupom_estacao.h"
#include "data/posses_estacao.h"
#include "venda/passos_apos_venda.h"
#include "printers/impfiscal.h"
#include "registry/produtos/produtos.h"
#include "sales/turno_vendas.h"

namespace {

// The block of the recovery log, and the outcome in the debug log.
void registreLog(const RegCupom& c, const QString& desfecho) {
    RegistreLogCupomRecuperado(c.leia<"NUMERO_COO">(), c.leia<"IDCOPIA">());
    frmMain().DebugPDVLog(QStringLiteral("RecupereCupomAberto: cupom fiscal ") + QString::number(c.leia<"NUMERO_COO">()) +
                          QStringLiteral(" ") + desfecho);
}

void carregue(BufferDocumento& buffer, const RegCupom& cabecalho, const QVector<RegCupomProduto>& itens) {
    buffer.BUFFER_LimpeCabecalho();
    buffer.BUFFER_LimpeProdutos();
    buffer.BUFFER_GraveCupom(cabecalho);
    for (const RegCupomProduto& i : itens) buffer.BUFFER_AddProduto(i);
}

// A document the recovery cancels keeps the total of its live items, what the printer had
// registered and cancels: the open row's header never carried it.
void canceleNaRecuperacao(EtapasGravacaoCupom& gravacao, BufferDocumento& buffer, const QVector<RegCupomProduto>& itens,
                          RegCupom* cancelado) {
    Valor total;
    for (const RegCupomProduto& i : itens)
        if (!i.leia<"CANCELADO">() && i.leia<"TIPOITEM">() != TipoProduto::Kit) total += i.leia<"TOTAL">();
    RegCupom cabecalho = buffer.cabecalho();
    cabecalho.grave<"TOTAL">(total);
    buffer.BUFFER_GraveCupom(cabecalho);
    CanceleCupomAutomatico(gravacao, buffer, cancelado);
}

// The stored coupon the note names, as LerCupomGravado reads it; a database that cannot say is told.
int leiaGravado(int32_t chave, RegCupom& gravado, QVector<RegCupomProduto>& itens) {
    const int lido = LerCupomGravado(chave, gravado, itens);
    if (lido < 0)
        SystemLogAviso(QStringLiteral("RECUPERANDO CUPOM: Erro ao consultar os cupons gravados! O documento "
                                      "será verificado na próxima entrada em vendas."));
    return lido;
}

// The after-sale steps a closing stopped before finishing, once each, then its note.
void termineAposVenda(const RegCupom& reg, const QVector<RegCupomProduto>& itens) {
    if (!reg.leia<"CANCELADO">()) RegistreAposVenda(reg, itens);
    ApagueNotaAposVenda();
}

// The document's store, run again or for the first time: it completes what is missing, runs
// the after-sale steps not done yet and deletes the rows. False when it failed (the rows stay).
bool armazene(EtapasGravacaoCupom& gravacao, BufferDocumento& buffer, bool cancelado, RegCupom* guardado) {
    RegCupom reg;
    const QVector<RegCupomProduto> itens = buffer.itens();
    if (SaveCupom(gravacao, buffer, nullptr, cancelado, false, ModoGravacao::Completo, reg) <= 0) return false;
    if (guardado) *guardado = reg;
    PAF_GraveGrandeTotal();
    termineAposVenda(reg, itens);
    return true;
}

}  // namespace

bool RegistreLogCupomRecuperado(int32_t numeroCupom, int32_t terminal) {
    const EstadoMain& m = frmMain();
    const QString data = ReturnDataAtual();
    const QString arquivo = caminho(m.PastaLog, QStringLiteral("CUPOM FISCAL RECUPERADO ") + data.mid(3, 2) + '-' +
                                                    data.mid(6, 4) + QStringLiteral(".LOG"));
    return anexeLinhas(arquivo, {QStringLiteral("*** ") + data + QStringLiteral(" (") +
                                     ReturnDiaSemanaAbreviado(data).toUpper() + QStringLiteral(") - ") +
                                     ReturnHoraAtual() + QStringLiteral(" **********"),
                                 QStringLiteral("    NUMERO DO ECF (CAIXA)  : ") + QString::number(terminal),
                                 QStringLiteral("    NUMERO DO CUPOM FISCAL : ") + QString::number(numeroCupom),
                                 QStringLiteral(" "), QStringLiteral(" ")});
}

void AviseFalhaRecuperacao(FalhaRecuperacao falha) {
    frmMain().MostrarStatus(QString());
    switch (falha) {
    case FalhaRecuperacao::Turno:
        SystemLogAviso(QStringLiteral("RECUPERANDO CUPOM: Erro ao ler informações sobre a abertura do caixa solicitado!"));
        return;
    case FalhaRecuperacao::Caixa:
        SystemLogAviso(QStringLiteral("RECUPERANDO CUPOM: Erro ao Ler Informações Sobre o Caixa Solicitado!"));
        return;
    case FalhaRecuperacao::Responsavel:
        SystemLogAviso(QStringLiteral(
            "RECUPERANDO CUPOM: Erro ao Ler Informações Sobre o Funcionário Responsável Pelo Caixa Solicitado!"));
        return;
    }
}

QString LeiaCodigosAutomacaoAbertos() {
    const QString arquivo =
        encontreArquivo(PastaOPN(), QStringLiteral("CODIGOS_QEVO_") + frmMain().IdentificacaoPDV + QStringLiteral(".OPN"));
    // Only whole keys pass: anything else in the file is not a fueling of this document.
    QString codigos;
    for (const QString& parte : LeiaLinhaArquivo(arquivo, 1).split(QChar(u'\u00FE'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qlonglong chave = parte.trimmed().toLongLong(&ok);
        if (ok && chave > 0) codigos += QChar(u'\u00FE') + QString::number(chave) + QChar(u'\u00FE');
    }
    return codigos;
}

bool& FinalizarCupomRecuperado() {
    static bool f = false;
    return f;
}

void carregueConfigRecuperacao(const QStringList& config) {
    FinalizarCupomRecuperado() = OpcaoVendasLigada(config, "Permitir finalizar cupom fiscal recuperado");
}

DesfechoRecuperacao RecupereCupomAberto(BufferDocumento& buffer, const ServicosRecuperacao& servicos, RegCupom* guardado) {
    EtapasGravacaoCupom& gravacao = servicos.gravacao ? *servicos.gravacao : EtapasGravacaoCupomDaEstacao();
    EstadoMain& m = frmMain();
    buffer.BUFFER_LimpeCabecalho();
    buffer.BUFFER_LimpeProdutos();
    if (m.ModoConsulta || m.ModoPV || m.PreVendaAtiva > 1) return DesfechoRecuperacao::Nenhum;
    // The open-document rows live in the server database: without it there is nothing to read
    // (and the sales screen cannot sell either).
    if (!m.BDServerConectado) return DesfechoRecuperacao::Nenhum;
    // What is left under the terminal's number is this till's only while it holds the number on
    // the station: another till started with the same number would take a live sale for a dead one.
    OcupantePosse ocupante;
    switch (PossesEstacao::instancia().tome(ChavePosseTerminal(m.NumeroPDV), &ocupante)) {
    case ResultadoPosse::Tomada: break;
    case ResultadoPosse::Ocupada:
        SystemLogAviso(QStringLiteral("RECUPERANDO CUPOM: O terminal %1 está em uso por ").arg(m.NumeroPDV) +
                       DescrevaOcupantePosse(ocupante) +
                       QStringLiteral(". O documento aberto deste número não foi tocado."));
        return DesfechoRecuperacao::Mantido;
    case ResultadoPosse::Falha:
        SystemLogAviso(QStringLiteral("RECUPERANDO CUPOM: Erro ao confirmar o terminal deste PDV na estação! O "
                                      "documento aberto será verificado na próxima entrada em vendas."));
        return DesfechoRecuperacao::Mantido;
    }
    RegCupom c;
    QVector<RegCupomProduto> itens;
    switch (OPN_LeiaDocumentoAberto(c, itens)) {
    case LeituraDocumentoAberto::Nenhum: {
        // A closing whose store took the open document with the sale's rows and stopped before
        // its end left the note naming the stored coupon: the store is completed from its rows.
        // Any other note is left over from a closing that ended or never stored.
        if (const int32_t chave = ChaveNotaAposVenda(); chave > 0) {
            RegCupom gravado;
            QVector<RegCupomProduto> itensGravados;
            const int lido = leiaGravado(chave, gravado, itensGravados);
            if (lido < 0) return DesfechoRecuperacao::Mantido;
            if (lido > 0) {
                carregue(buffer, gravado, itensGravados);
                if (!armazene(gravacao, buffer, gravado.leia<"CANCELADO">(), guardado)) return DesfechoRecuperacao::Mantido;
                buffer.BUFFER_LimpeCabecalho();
                buffer.BUFFER_LimpeProdutos();
                registreLog(gravado, QStringLiteral("já gravado, gravação completada"));
                return DesfechoRecuperacao::Armazenado;
            }
        }
        ApagueNotaAposVenda();
        return DesfechoRecuperacao::Nenhum;
    }
    case LeituraDocumentoAberto::Erro:
        // A database that does not answer now must not wipe a live sale.
        SystemLogAviso(QStringLiteral("RECUPERANDO CUPOM: Erro ao ler o documento fiscal aberto deste PDV! Ele será "
                                      "verificado na próxima entrada em vendas."));
        return DesfechoRecuperacao::Mantido;
    case LeituraDocumentoAberto::Encontrado: break;
    }
    // The note names an earlier sale the database holds (its record files did not reach the disk,
    // and the next sale was opened before the till stopped): that sale is completed first, its
    // files written again and synced and its after-sale steps finished; the open document is the
    // next sale's and stays as it is.
    if (const int32_t anterior = ChaveNotaAposVenda(); anterior > 0) {
        RegCupom gravado;
        QVector<RegCupomProduto> itensGravados;
        const int lido = leiaGravado(anterior, gravado, itensGravados);
        if (lido < 0) return DesfechoRecuperacao::Mantido;
        // The open document is that sale itself when it carries its number or its payment (a
        // later sale's payment writes a note of its own first).
        const bool mesmaVenda = (c.leia<"NUMERO_COO">() > 0 && c.leia<"NUMERO_COO">() == gravado.leia<"NUMERO_COO">() &&
                                 c.leia<"IDCOPIA">() == gravado.leia<"IDCOPIA">()) ||
                                ValorPagoCabecalho(c).bruto() > 0;
        if (lido > 0 && !mesmaVenda) {
            const PreserveDocumentoAberto preserve;
            carregue(buffer, gravado, itensGravados);
            if (!armazene(gravacao, buffer, gravado.leia<"CANCELADO">(), nullptr)) return DesfechoRecuperacao::Mantido;
            buffer.BUFFER_LimpeCabecalho();
            buffer.BUFFER_LimpeProdutos();
            registreLog(gravado, QStringLiteral("já gravado, gravação completada"));
        }
    }
    c.grave<"INDEXFIELD">(0);
    // An electronic-document sale marked as being cancelled (its document, when one was issued,
    // already cancelled where it was issued) ends cancelled, under that document's number.
    if (Cupom_IsDFe(c) && m.PortaECF <= 0 && c.leia<"CANCELADO">()) {
        carregue(buffer, c, itens);
        canceleNaRecuperacao(gravacao, buffer, itens, guardado);
        registreLog(c, QStringLiteral("cancelado com seu documento eletrônico"));
        return DesfechoRecuperacao::Cancelado;
    }
    if (DocumentoEletronicoEmitidoSemGravar(c)) {
        if (servicos.documentoEletronicoPendente && servicos.documentoEletronicoPendente()) {
            SystemLogAviso(QStringLiteral("RECUPERANDO CUPOM: O documento eletrônico deste PDV ainda não foi confirmado! "
                                          "O documento aberto será verificado na próxima entrada em vendas."));
            return DesfechoRecuperacao::Mantido;
        }
        const int32_t emitido = ReturnChaveDocumentoEletronicoEmitido(c);
        if (emitido < 0) {
            SystemLogAviso(QStringLiteral("RECUPERANDO CUPOM: Erro ao consultar os cupons gravados! O documento aberto "
                                          "será verificado na próxima entrada em vendas."));
            return DesfechoRecuperacao::Mantido;
        }
        if (emitido > 0) {
            carregue(buffer, c, itens);
            RegCupom reg;
            if (SaveCupom(gravacao, buffer, nullptr, false, false, ModoGravacao::FinalizarLinha, reg, emitido) <= 0)
                return DesfechoRecuperacao::Mantido;
            if (guardado) *guardado = reg;
            termineAposVenda(reg, itens);
            registreLog(c, QStringLiteral("documento eletrônico emitido, gravação completada"));
            return DesfechoRecuperacao::Armazenado;
        }
        // Never confirmed: its document went to the time-out road and the sale is open again.
        c.grave<"NUMERO_COO">(0);
        c.grave<"OUTROS_DADOS_ADICIONAIS">(Valor());
    }
    const int32_t coo = c.leia<"NUMERO_COO">();
    if (coo <= 0 && m.PortaECF > 0) {
        OPN_DeleteCupom(&buffer);
        OPN_DeleteCupomProdutos(&buffer);
        OPN_DeleteCodigosQEVO();
        ApagueNotaAposVenda();
        return DesfechoRecuperacao::Nenhum;
    }
    carregue(buffer, c, itens);

    // Stored already (completely or not), with a printer or without: the store run again
    // finishes it without a second coupon.
    if (coo > 0 && !Cupom_IsDFe(c)) {
        const int32_t gravado = ReturnChaveCupomGravado(c);
        if (gravado < 0) {
            SystemLogAviso(QStringLiteral("RECUPERANDO CUPOM: Erro ao consultar os cupons gravados! O documento aberto "
                                          "será verificado na próxima entrada em vendas."));
            return DesfechoRecuperacao::Mantido;
        }
        if (gravado > 0) {
            if (!armazene(gravacao, buffer, c.leia<"CANCELADO">(), guardado)) return DesfechoRecuperacao::Mantido;
            registreLog(c, QStringLiteral("já gravado, gravação completada"));
            return DesfechoRecuperacao::Armazenado;
        }
    }

    if (m.PortaECF > 0) {
        const uint16_t porta = uint16_t(m.PortaECF);
        bool aberto = false;
        QString textoCOO;
        if (ImpFiscal_CupomFiscalAberto(porta, aberto) != 0 || ImpFiscal_NumeroCupom(porta, textoCOO) != 0) {
            SystemLogAviso(QStringLiteral("RECUPERANDO CUPOM: Erro ao ler os contadores do ECF! O documento aberto será "
                                          "verificado na próxima entrada em vendas."));
            return DesfechoRecuperacao::Mantido;
        }
        const int32_t cooImpressora = TextoToInteiro(textoCOO.trimmed());
        const bool abertoNaImpressora = aberto && cooImpressora == coo;
        if (!abertoNaImpressora && !c.leia<"CANCELADO">()) {
            if (ValorPagoCabecalho(c).bruto() > 0 && cooImpressora >= coo) {
                // The payment closed the coupon on the printer; only its store is missing. A till
                // that died before the closing's note gets an empty one first: a recovery stopped
                // after the rows then still knows which of the store's own steps (the balance) ran.
                if (!ExisteNotaAposVenda()) GraveNotaAposVenda(DadosAposVenda());
                if (!armazene(gravacao, buffer, false, guardado)) return DesfechoRecuperacao::Mantido;
                registreLog(c, QStringLiteral("fechado no ECF, gravado na recuperação"));
                return DesfechoRecuperacao::Armazenado;
            }
            // Not on the printer any more and never paid: it ends cancelled.
            SystemLogAviso(QStringLiteral("RECUPERANDO CUPOM: O cupom fiscal ") + QString::number(coo) +
                           QStringLiteral(" não está aberto no ECF e não tem formas de pagamento registradas. Ele foi "
                                          "gravado como cancelado."));
        }
        if (c.leia<"CANCELADO">() || !abertoNaImpressora) {
            canceleNaRecuperacao(gravacao, buffer, itens, guardado);
            registreLog(c, QStringLiteral("cancelado"));
            return DesfechoRecuperacao::Cancelado;
        }
        // An item's row is written before its printer command: a till stopped between the two
        // left rows the printer's coupon does not hold. Such a sale could only be cancelled on
        // the screen (its payment refuses a subtotal the printer does not show): it is now.
        QString textoSubTotal;
        if (FinalizarCupomRecuperado() && servicos.ponhaNaTela && ImpFiscal_SubTotal(porta, textoSubTotal) == 0) {
            Valor linhas;
            for (const RegCupomProduto& i : itens)
                if (!i.leia<"CANCELADO">() && i.leia<"TIPOITEM">() != TipoProduto::Kit) linhas += i.leia<"TOTAL">();
            const Valor impressora = TextoToValor(textoSubTotal);
            if (impressora != linhas) {
                SystemLogAviso(QStringLiteral("RECUPERANDO CUPOM: O subtotal do cupom fiscal ") + QString::number(coo) +
                               QStringLiteral(" no ECF (R$ ") + ValorToTextoMilhar(2, impressora) +
                               QStringLiteral(") difere do subtotal dos itens registrados (R$ ") +
                               ValorToTextoMilhar(2, linhas) + QStringLiteral("). Ele foi cancelado."));
                canceleNaRecuperacao(gravacao, buffer, itens, guardado);
                registreLog(c, QStringLiteral("cancelado (subtotal do ECF diferente)"));
                return DesfechoRecuperacao::Cancelado;
            }
        }
    }

    if (servicos.recupereTEF) servicos.recupereTEF();
    const int32_t turno = c.leia<"COD_CAIXA">();
    const SituacaoCaixaVenda caixa = servicos.situacaoCaixa ? servicos.situacaoCaixa(turno) : SituacaoCaixaDeVenda(turno);
    if (!caixa.encontrado || !caixa.dataFechamento.isEmpty()) {
        AviseFalhaRecuperacao(FalhaRecuperacao::Turno);
        return DesfechoRecuperacao::Mantido;
    }
    if (FinalizarCupomRecuperado() && servicos.ponhaNaTela) {
        m.MostrarStatus(QStringLiteral("Recuperando cupom fiscal não finalizado, aguarde..."));
        const bool naTela = servicos.ponhaNaTela(c, itens);
        m.MostrarStatus(QString());
        if (!naTela) return DesfechoRecuperacao::Mantido;
        // Its payment is made again on the screen, with a note of its own.
        ApagueNotaAposVenda();
        registreLog(c, QStringLiteral("devolvido à tela de vendas"));
        return DesfechoRecuperacao::NaTela;
    }
    canceleNaRecuperacao(gravacao, buffer, itens, guardado);
    registreLog(c, QStringLiteral("cancelado"));
    return DesfechoRecuperacao::Cancelado;
}
