#include "coupon/cancelamento_cupom.h"

#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmsenha_func.h"
#include "common/estado.h"
#include "common/campos.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/nota_no_disco.h"
#include "common/mensagens.h"
#include "common/trava_rede.h"
#include "common/valores.h"
#include "coupon/abastecimentos_vendidos.h"
#include "coupon/abertura_cupom.h"
#include "coupon/apos_venda.h"
#include "coupon/cupom_registros.h"
#include "coupon/historico_ucf.h"
#include "coupon/cupom_sql.h"
#include "coupon/efeitos_estoque.h"
#include "coupon/estado_cupom.h"
#include "coupon/fechamento_cupom.h"
#include "coupon/grande_total.h"
#include "coupon/grava_cupom.h"
#include "coupon/opn.h"
#include "data/bd.h"
#include "data/bdaut.h"
#include "data/records/arquivo_registros.h"
#include "data/records/registros_ordenados.h"
#include "printers/impfiscal.h"
#include "registry/arquivos_cadastros.h"
#include "registry/cheques/arquivo_cheques.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/nozzles/encerrantes.h"
#include "registry/produtos/produtos.h"

namespace {

void apagueBuffer(BufferDocumento& buffer) {
    OPN_DeleteCupom(&buffer);
    OPN_DeleteCupomProdutos(&buffer);
    OPN_DeleteCodigosQEVO();
    ApagueNotaAposVenda();
}

QString textoMotivoNaoCancelamento(int motivo) {
    switch (motivo) {
    case 1:
        return QStringLiteral("Este cupom fiscal NÃO poderá ser cancelado devido a existência de transação DOTz. Por favor, "
                              "informe-se com o gerente como proceder.");
    case 2:
        return QStringLiteral("Este cupom fiscal NÃO poderá ser cancelado devido a existência de transação VARNEL. Por "
                              "favor, informe-se com o gerente como proceder.");
    default:
        return QStringLiteral("Cancelamento do cupom NÃO permitido devido à restrição de código \"") +
               QString::number(motivo) + QStringLiteral("\".") + '\r' +
               QStringLiteral("Por favor, informe-se com o gerente como proceder.");
    }
}

// The open document's rows say it is being cancelled: a till that dies from here on finishes
// the cancellation at the recovery, whatever the printer did.
bool marqueCancelamento(BufferDocumento& buffer, bool cancelado) {
    RegCupom c = buffer.cabecalho();
    c.grave<"CANCELADO">(cancelado);
    buffer.BUFFER_GraveCupom(c);
    return GraveCabecalhoAberto(c, ContextoCupomSQL());
}

// The printer's open coupon cancelled; the result code (0 ok).
uint16_t canceleNaImpressora(TelaVendasCupom* tela, QString& retorno) {
    const uint16_t porta = uint16_t(frmMain().PortaECF);
    if (tela) tela->StComunicando(1);
    const uint16_t r = ImpFiscal_CancelaCupom(porta, false, retorno);
    if (tela) tela->StComunicando(0);
    return r;
}

// The coupon's CUPOM.DAT record marked cancelled in place, with its new check number, on the disk.
bool marqueCupomCancelado(const RegCupom& cupom) {
    OpcoesTravaRede o;
    o.aguardar = true;
    TravaArquivoControle trava(QStringLiteral("CUPOM"), o);
    auto f = AbraCadastro(ArquivoCupomDAT(), RegCupom::Tamanho, ModoAbertura::LeituraEscrita);
    if (!f) return false;
    RegCupom r;
    const int32_t lugar = BusqueRegistroPorChave(*f, cupom.chave(), r);
    if (lugar < 0 || r.chave() != cupom.chave()) return false;
    if (r.leia<"IDCOPIA">() != cupom.leia<"IDCOPIA">()) return false;
    if (r.leia<"CANCELADO">()) return true;
    r.grave<"CANCELADO">(true);
    r.grave<"CHECKSUM">(Cupom_CalculeCodigoVerificacao(r));
    return f->posicione(lugar) && f->grave(r.dados()) && f->sincronize();
}

void avise(const QString& texto) { SystemLogAviso(texto); }

// Stock and totalizers of the coupon's items given back, and the customer balance of a credit
// sale: noted with each record's value before and after, written in place, then synced, once
// (a cancelling stopped half-way takes its note up again).
void devolvaEstoque(const RegCupom& cupom, const QVector<RegCupomProduto>& itens) {
    EfeitosEstoque efeitos(QStringLiteral("C") + QString::number(cupom.chave()));
    if (!efeitos.retome()) {
        for (const RegCupomProduto& item : itens) {
            if (item.leia<"CANCELADO">()) continue;
            Valor quantidade = item.leia<"QUANTIDADE">();
            const int32_t bico = item.leia<"BICO_COD">();
            if (bico > 0) {
                if (estadoCupom().UsarQuantidadeAutomacao && item.leia<"AUTOMACAO_QDE">().bruto() > 0)
                    quantidade = item.leia<"AUTOMACAO_QDE">();
                quantidade = ArredondeVolumeEncerrante(quantidade);
                if (!efeitos.bico(bico, -quantidade, Valor())) {
                    MostreMensagem(QStringLiteral("Não foi possível estornar o encerrante do bico com código de gravação ") +
                                   QString::number(cupom.chave()));
                } else {
                    efeitos.tanqueDoBico(bico, quantidade);
                }
            }
            if (item.leia<"TIPOITEM">() == 0 && !efeitos.produto(item.leia<"PRODUTO_COD">(), 1, quantidade))
                frmMain().SystemLog(QStringLiteral("Erro em disco ao retornar ") + ValorToTexto(quantidade) +
                                    QStringLiteral(" ao estoque do produto ") + QString::number(item.leia<"PRODUTO_COD">()) +
                                    '-' + item.leia<"PRODUTO_DESC">());
        }
        // What the credit sale took from the customer's balance goes back to it.
        if (!MovaSaldoClienteCupom(cupom, +1, &efeitos))
            avise(QStringLiteral("Erro em disco ao retornar o saldo do cliente do cupom fiscal nº ") +
                  QString::number(cupom.leia<"NUMERO_COO">()) + '!');
        if (efeitos.vazio()) return;
        if (!efeitos.anote()) {
            avise(QStringLiteral("Erro em disco ao anotar o estorno do estoque do cupom fiscal nº ") +
                  QString::number(cupom.leia<"NUMERO_COO">()) + QStringLiteral("! O estoque não foi retornado."));
            return;
        }
    }
    const PassoArquivosRegistros passo;
    efeitos.apliqueNoLugar();
    if (const QString falhou = SincronizeArquivosRegistros(efeitos.arquivos()); !falhou.isEmpty())
        avise(QStringLiteral("Erro em disco ao gravar o estorno do estoque do cupom fiscal nº ") +
              QString::number(cupom.leia<"NUMERO_COO">()) + QStringLiteral(" (") + falhou + ')');
}

// The fuelings the coupon sold back to the automation, unsettled: their volume went back to the
// nozzles' totalizers. An item cancelled during the sale never sold its fueling (another coupon
// may have it now).
void devolvaAbastecimentos(const QVector<RegCupomProduto>& itens) {
    QString ids;
    for (const RegCupomProduto& item : itens)
        if (!item.leia<"CANCELADO">() && item.leia<"INDEXFIELD_PEMUAUT">() > 0)
            ids += QString::number(item.leia<"INDEXFIELD_PEMUAUT">()) + DelimitadorCampos;
    if (ids.isEmpty()) return;
    if (!TBDAut::instancia().DesfazerBaixaAbastecimento(ids))
        MostreErro(QStringLiteral("ATENÇÃO\rAlguns erros ocorreram ao retornar os abastecimentos cancelados para o "
                                  "módulo de automação das bombas! Informe ao gerente responsável!"));
    // Given back, they may be sold again: the list of fuelings already sold is read again.
    CarregueAbastecimentosVendidos();
}

}  // namespace

bool GraveMotivoNaoCancelamento(int32_t chave, int motivo) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("update CUPOM_MAIN set MOTIVO_NAO_CANC = :M where INDEXFIELD = :K"));
    q->parametro(QStringLiteral("M"), motivo);
    q->parametro(QStringLiteral("K"), chave);
    return BD().FB_EXECSQLPROTECTED_Query(*q, *t) && q->linhasAfetadas() == 1;
}

bool VerifiqueMotivoNaoCancelamento(int32_t chave, bool mostrarMensagem) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select MOTIVO_NAO_CANC from CUPOM_MAIN where INDEXFIELD = :K"));
    q->parametro(QStringLiteral("K"), chave);
    if (!BD().FB_OpenQuery(*q) || q->eof()) return true;
    const int motivo = q->campo(QStringLiteral("MOTIVO_NAO_CANC")).inteiro();
    if (motivo < 1) return true;
    if (mostrarMensagem)
        TfrmMyTimerDialog::MostreDialogo(QStringLiteral("CANCELAMENTO NÃO PERMITIDO"), textoMotivoNaoCancelamento(motivo),
                                         bdOk, mrOk, 0, 0, 0);
    return false;
}



bool CanceleCupomAutomatico(EtapasGravacaoCupom& caixa, BufferDocumento& buffer, RegCupom* gravado) {
    EstadoMain& m = frmMain();
    PAF_GraveGrandeTotal();
    RegCupom aberto;
    QVector<RegCupomProduto> itens;
    if (OPN_LeiaDocumentoAberto(aberto, itens) == LeituraDocumentoAberto::Encontrado) {
        if (!buffer.BUFFER_CupomFiscalAberto()) {
            buffer.BUFFER_GraveCupom(aberto);
            for (const RegCupomProduto& i : itens) buffer.BUFFER_AddProduto(i);
        }
        marqueCancelamento(buffer, true);
        if (m.PortaECF > 0) {
            // Only the document's own coupon, still open on the printer, is cancelled there.
            bool impressoraAberta = false;
            QString coo;
            const uint16_t porta = uint16_t(m.PortaECF);
            if (ImpFiscal_CupomFiscalAberto(porta, impressoraAberta) == 0 && impressoraAberta &&
                ImpFiscal_NumeroCupom(porta, coo) == 0 && TextoToInteiro(coo.trimmed()) == aberto.leia<"NUMERO_COO">()) {
                QString retorno;
                const uint16_t r = canceleNaImpressora(nullptr, retorno);
                if (r != 0) ImpFiscal_MostraErro(r);
                ECF_TrateRetorno(retorno, nullptr);
            }
        }
        RegCupom reg;
        if (SaveCupom(caixa, buffer, nullptr, true, false, ModoGravacao::Completo, reg) < 0) {
            SystemLogAviso(QStringLiteral("Erro em disco ao salvar informações do cupom fiscal cancelado automaticamente!"));
            return true;  // the rows stay, marked: the next recovery stores it
        }
        PAF_GraveGrandeTotal();
        if (gravado) *gravado = reg;
    }
    apagueBuffer(buffer);
    return true;
}

bool CanceleCupomAberto(EtapasGravacaoCupom& caixa, TelaVendasCupom* tela, BufferDocumento& buffer,
                        bool semConfirmacao) {
    EstadoMain& m = frmMain();
    PAF_GraveGrandeTotal();
    if (!buffer.BUFFER_CupomFiscalAberto()) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Não existe cupom fiscal aberto no momento para ser cancelado!"));
        return false;
    }
    if (!semConfirmacao && TfrmMyTimerDialog::MostreDialogo(QStringLiteral("Cancelamento de cupom"),
                                                            QStringLiteral("Deseja realmente cancelar este cupom fiscal?"),
                                                            bdSim | bdNao, mrNo, 0, 0, 0) != mrYes)
        return false;
    if (!marqueCancelamento(buffer, true)) {
        MostreMensagem(QStringLiteral("Erro SQL ao registrar o cancelamento do documento aberto! Tente novamente."));
        return false;
    }
    if (m.PortaECF > 0) {
        QString retorno;
        const uint16_t r = canceleNaImpressora(tela, retorno);
        if (r != 0 || !ECF_TrateRetorno(retorno, tela)) {
            if (r != 0) ImpFiscal_MostraErro(r);
            // The printer still holds the sale: it goes on as it was.
            marqueCancelamento(buffer, false);
            return false;
        }
    }
    RegCupom reg;
    const int32_t chave = SaveCupom(caixa, buffer, tela, true, false, ModoGravacao::Completo, reg);
    if (chave < 0) return false;  // the rows stay marked: the recovery stores the cancellation
    PAF_GraveGrandeTotal();
    LibereAbastecimentosDocumento(buffer);
    apagueBuffer(buffer);
    return true;
}

void LibereAbastecimentosDocumento(const BufferDocumento& buffer) {
    if (!frmMain().Config.LeituraBombasAtiva) return;
    for (const RegCupomProduto& item : buffer.itens())
        if (const int32_t id = item.leia<"INDEXFIELD_PEMUAUT">(); id > 0) TBDAut::instancia().LibereAbastecimentoDestePDV(id);
}

bool CanceleCupomForcado(EtapasGravacaoCupom& caixa, TelaVendasCupom* tela, BufferDocumento& buffer) {
    EstadoMain& m = frmMain();
    EmitaBipe();
    if (TfrmMyTimerDialog::MostreDialogo(QStringLiteral("Cancelamento de cupom"),
                                         QStringLiteral("Deseja realmente cancelar este cupom fiscal?"), bdSim | bdNao,
                                         mrNo, 0, 0, 0) != mrYes)
        return false;
    int resultado = 0;
    QString identificacao;
    if (!TfrmContraSenha_ASK::Executar(QStringLiteral("Entre com a senha para\rcancelamento FORÇADO do cupom fiscal."), 0,
                                       resultado, identificacao))
        return false;
    // Who let a coupon go without a record, for the audit of the day.
    const int32_t coo = buffer.cabecalho().leia<"NUMERO_COO">();
    m.DebugPDVLog(QStringLiteral("CanceleCupomForcado: cupom fiscal nº ") + QString::number(coo) +
                  QStringLiteral(" autorizado por ") + identificacao);
    // The printer already counts the coupon's items in its day and counts them cancelled now: the
    // coupon is kept as a cancelled one, so that the day's records and its grand total tell the
    // printer's story.
    const bool documento = buffer.BUFFER_CupomFiscalAberto();
    if (documento) marqueCancelamento(buffer, true);
    if (m.PortaECF > 0) {
        QString retorno;
        canceleNaImpressora(tela, retorno);
    }
    if (documento) {
        RegCupom reg;
        if (SaveCupom(caixa, buffer, tela, true, false, ModoGravacao::Completo, reg) < 0)
            avise(QStringLiteral("ERRO: o cupom fiscal nº ") + QString::number(coo) +
                  QStringLiteral(" cancelado de forma forçada NÃO foi gravado! Guarde o comprovante do cancelamento "
                                 "impresso pela impressora fiscal."));
        else
            PAF_GraveGrandeTotal();
    }
    LibereAbastecimentosDocumento(buffer);
    apagueBuffer(buffer);
    return true;
}

void Cancele_Cupom_Anterior(EtapasGravacaoCupom& caixa, const RegCupom& cupom, bool automatico) {
    EstadoMain& m = frmMain();
    // The cancelling's note of this coupon, when one is under way: its steps done are not run again.
    NotaCancelamentoCupom nota;
    const bool anotado = LeiaNotaCancelamento(nota) && nota.chave == cupom.chave();
    const auto feito = [&](const char* passo) { return anotado && nota.feito(QString::fromLatin1(passo)); };
    const auto marque = [&](const char* passo) {
        if (anotado && !MarquePassoCancelamento(nota, QString::fromLatin1(passo)))
            m.SystemLog(QStringLiteral("Erro em disco ao registrar o passo ") + QString::fromLatin1(passo) +
                        QStringLiteral(" em ") + ArquivoNotaCancelamento());
    };
    m.MostrarStatus(QStringLiteral("Cancelando lançamento nos arquivos do caixa..."));
    if (!marqueCupomCancelado(cupom)) {
        avise(QStringLiteral("Cancele_Cupom_Anterior. Erro de gravação no arquivo de cupons fiscais!"));
        m.MostrarStatus(QString());
        return;
    }
    RetorneHistoricoUCF(cupom.chave());
    // A failing cash entry does not keep the stock and totalizers from being returned.
    if (!feito("lancamento")) {
        if (!caixa.canceleLancamento(cupom))
            avise(QStringLiteral("ERRO Não foi possível cancelar o lançamento do valor de venda deste cupom nos registros do "
                                 "caixa! Guarde um comprovante do cancelamento deste cupom! (cupom ") +
                  QString::number(cupom.leia<"NUMERO_COO">()) + ')');
        marque("lancamento");
    }
    // The cheques that paid it, on the register's side and the document's.
    CanceleChequesDoLancamento(cupom.chave());
    CanceleChequesPorChave(cupom.chave());
    QVector<RegCupomProduto> itens;
    const bool itensLidos = LerCupomItensPorIndexField(cupom.chave(), itens);
    if (!itensLidos) {
        itens.clear();
        if (!feito("estoque"))
            avise(QStringLiteral("Erro ao ler os itens do cupom fiscal cancelado (indexfield ") +
                  QString::number(cupom.chave()) + QStringLiteral(")! O estoque não foi retornado."));
    }
    if (!feito("estoque")) {
        devolvaEstoque(cupom, itens);
        marque("estoque");
    }
    if (m.Config.LeituraBombasAtiva && !feito("abastecimentos")) {
        devolvaAbastecimentos(itens);
        marque("abastecimentos");
    }
    m.MostrarStatus(QString());
    if (!automatico && !feito("fichas")) {
        caixa.reabraFichas(cupom.chave());
        marque("fichas");
    }
}

QString ArquivoNotaCancelamento() {
    return caminho(frmMain().PastaPDV, QStringLiteral("CANCELAMENTO_") + QString::number(frmMain().NumeroPDV) +
                                           QStringLiteral(".PND"));
}

bool GraveNotaCancelamento(const NotaCancelamentoCupom& n) {
    QStringList l{QStringLiteral("CHAVE=") + QString::number(n.chave), QStringLiteral("COO=") + QString::number(n.coo),
                  QStringLiteral("COPIA=") + QString::number(n.idCopia), QStringLiteral("SERIE=") + n.serie,
                  QStringLiteral("COOANTES=") + QString::number(n.cooAntes),
                  QStringLiteral("COOCANCELAMENTO=") + QString::number(n.cooCancelamento)};
    for (const QString& f : n.feitos) l << QStringLiteral("FEITO=") + f;
    return NotaNoDisco::Grave(ArquivoNotaCancelamento(), Codec::paraWin1252(l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

bool LeiaNotaCancelamento(NotaCancelamentoCupom& n) {
    n = NotaCancelamentoCupom();
    QByteArray bytes;
    if (!NotaNoDisco::Leia(ArquivoNotaCancelamento(), bytes)) return false;
    for (const QString& l : Codec::deWin1252(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const QString valor = l.section(u'=', 1);
        if (l.startsWith(QStringLiteral("CHAVE="))) n.chave = valor.toInt();
        else if (l.startsWith(QStringLiteral("COO="))) n.coo = valor.toInt();
        else if (l.startsWith(QStringLiteral("COPIA="))) n.idCopia = valor.toInt();
        else if (l.startsWith(QStringLiteral("SERIE="))) n.serie = valor;
        else if (l.startsWith(QStringLiteral("COOANTES="))) n.cooAntes = valor.toLongLong();
        else if (l.startsWith(QStringLiteral("COOCANCELAMENTO="))) n.cooCancelamento = valor.toLongLong();
        else if (l.startsWith(QStringLiteral("FEITO="))) n.feitos << valor;
    }
    return n.chave > 0;
}

bool MarquePassoCancelamento(NotaCancelamentoCupom& n, const QString& passo) {
    if (!n.feito(passo)) n.feitos << passo;
    return GraveNotaCancelamento(n);
}

void ApagueNotaCancelamento() {
    if (!NotaNoDisco::Apague(ArquivoNotaCancelamento()))
        frmMain().SystemLog(QStringLiteral("Erro em disco ao apagar ") + ArquivoNotaCancelamento());
}
