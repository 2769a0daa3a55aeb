#include "venda/fechamento_venda.h"

#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/desktop.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/opcoes_retaguarda.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "coupon/abertura_cupom.h"
#include "coupon/comprovantes_venda.h"
#include "coupon/cupom_registros.h"
#include "coupon/cupom_sql.h"
#include "coupon/descontos_venda.h"
#include "coupon/estado_cupom.h"
#include "coupon/fidelidade_cupom.h"
#include "customers/gravacao_cupom_estacao.h"
#include "venda/fidelidade_apos_venda.h"
#include "coupon/grande_total.h"
#include "coupon/grava_cupom.h"
#include "coupon/historico_ucf.h"
#include "coupon/opn.h"
#include "dfe/nfe/emissao_nfe.h"
#include "registry/clientes/clientes.h"
#include "data/anexacao.h"
#include "data/bd.h"
#include "data/frmsemconexaobd.h"
#include "common/parada.h"
#include "partners/brinde/vale_brinde.h"
#include "partners/cashback/ciclo_beblue.h"
#include "partners/cashback/opcoes_beblue.h"
#include "partners/cartaoproprio/cartao_proprio.h"
#include "partners/correntista/transacoes_correntista.h"
#include "partners/correntista/venda_correntista.h"
#include "partners/exports/exportacao_terceiros.h"
#include "common/nao_cancelaveis.h"
#include "printers/impfiscal.h"
#include "printers/impnf.h"
#include "registry/formas/formas_pagamento.h"
#include "food/repique.h"
#include "venda/passos_apos_venda.h"

#include <QElapsedTimer>
#include <QTimer>

#include <exception>
#include <utility>

namespace {

bool g_emPagamento = false;

void passo(const char* nome) { PassoFechamento(nome); }

// The sale's key: the one drawn ahead for it, else a new one.
int32_t chaveDaVenda() {
    const int32_t reservada = TomeChaveVendaReservada();
    return reservada > 0 ? reservada : ReturnNovoIndexFieldCupom();
}

// The next sale's key, drawn after the closing when the store did not draw it.
void reserveChaveProximaVenda() {
    if (ChaveVendaReservada()) return;
    ConsultaPtr q;
    TransacaoPtr t;
    ConsultaServidorNaTransacao(nullptr, q, t);
    ReserveChaveVenda(BD().FB_ProximoGenID(*q, QStringLiteral("CUPOM_G1")));
}

// What the next sale takes ready (its key, the empty file its step log takes over, under that
// key's log name) is made by the screen's event loop once the closing has returned, off the
// operator's wait; not when the station's folders or the server's attachment changed meanwhile.
void prepareProximaVenda(bool chave) {
    const QString pasta = frmMain().PastaLog;
    const uint64_t anexacao = NumeroAnexacao(BD().IB_ConnectionSERVER);
    QTimer::singleShot(0, [pasta, anexacao, chave] {
        if (frmMain().PastaLog != pasta || NumeroAnexacao(BD().IB_ConnectionSERVER) != anexacao) return;
        if (chave && anexacao != 0) reserveChaveProximaVenda();
        ReserveLogPassosFechamento(chave ? ChaveVendaReservadaSemTomar() : 0);
    });
}

// The line is made only when the debug log is on: a closing traces some twenty steps.
void trace(const QString& texto) {
    if (frmMain().DebugPDVAtivo) frmMain().DebugPDVLog(QStringLiteral("TfrmVendas_Main.FecheCupom: ") + texto);
}

void atencao(const QString& texto) { TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO"), texto, bdOk, mrOk, 0, 0, 0); }

// Keyboard and mouse of the desktop while the sale is closed, unless the station keeps them.
class BloqueioEntrada {
public:
    void bloqueie() {
        if (bloqueado_ || frmMain().MouseTecladoSempre) return;
        BloqueieTecladoMouse();
        bloqueado_ = true;
    }
    void libere() {
        if (!bloqueado_) return;
        DesbloqueieTecladoMouse();
        bloqueado_ = false;
    }
    ~BloqueioEntrada() { libere(); }

private:
    bool bloqueado_ = false;
};

// The open document's items put back as they were before the promotions were asked for.
void restaureItensPromocoes(BufferDocumento& buffer, const QVector<RegCupomProduto>& antes,
                            const EtapasFechamento& etapas) {
    const QVector<RegCupomProduto> agora = buffer.itens();
    for (int n = 0; n < antes.size() && n < agora.size(); ++n) {
        if (antes[n].leia<"TOTAL">() == agora[n].leia<"TOTAL">() &&
            antes[n].leia<"DESCACRES_ITEM">() == agora[n].leia<"DESCACRES_ITEM">())
            continue;
        OPN_WriteCupomProdutos(buffer, antes[n]);
        if (etapas.exibaItem) etapas.exibaItem(antes[n], n + 1);
    }
}

QString textoLimite(Valor limite) { return ValorToTextoMilhar(2, limite); }

// A sale that may not be closed (nothing to pay, or above what a document may carry): its
// message shown.
bool recusada(const TelaVendasCupom* tela, Valor subTotal) {
    const EstadoMain& m = frmMain();
    const bool documento = tela && (tela->modoSerieD() || tela->modoNFe() || tela->vendaDFe());
    if (subTotal.bruto() <= 0) {
        atencao(documento ? QStringLiteral("Registro de venda a R$ 0,00 não permitido!")
                          : QStringLiteral("Fechamento de cupom fiscal com valor de R$ 0,00 não permitido!"));
        return true;
    }
    if (!m.ModoDFe()) return false;
    if (subTotal >= Valor::deInteiro(200000)) {
        atencao(QStringLiteral("ATENÇÃO\r\rA legislação estadual estabelece como limite máximo de valor para documentos "
                               "eletrônicos o teto de R$ 200.000,00. Por favor, divida a venda em mais de um documento "
                               "fiscal."));
        return true;
    }
    const Valor limite = Valor::deInteiro(m.UF == QLatin1String("MG") ? 3000 : 10000);
    if (subTotal >= limite && !(tela && CPFCNPJValido(tela->CNPJ()))) {
        atencao(QStringLiteral("ATENÇÃO\r\rSegundo a legislação estadual, para vendas com valor igual ou superior a R$") +
                textoLimite(limite) +
                QStringLiteral(" é OBRIGATÓRIA a identificação do consumidor através de seu CPF ou CNPJ. Por favor, "
                               "identifique o consumidor para prosseguir."));
        return true;
    }
    return false;
}

// Failure C: the coupon is closed on the printer but not stored; the buffer stays for the next
// attempt or the recovery.
void falhaGravacao(const RegCupom& cabecalho, int32_t resultado, const EtapasFechamento& etapas) {
    EstadoMain& m = frmMain();
    // Without its server the store did not fail on the disk.
    const bool semServidor = BD().ServidorPerdido();
    const QString numero = QString::number(cabecalho.leia<"NUMERO_COO">());
    m.GravarLogMensal(semServidor ? QStringLiteral("VENDAS_MAIN: Erro ao salvar cupom fiscal nº ") + numero +
                                        QStringLiteral(": sem conexão com o servidor da estação.")
                                  : QStringLiteral("VENDAS_MAIN: Erro em disco ao salvar cupom fiscal nº ") + numero + '.');
    GraveLogPassoFecheCupom(resultado, QStringLiteral("6"));
    if (etapas.recupereTEF) etapas.recupereTEF();
    GraveLogPassoFecheCupom(resultado, QStringLiteral("7"));
    DadosCartaoDistribuidoraVenda().clear();
    FinalizeTransacoesVarnelPendentes(true);
    if (CashbackLigado()) FinalizeVendasBeBluePendentes(true);
    GraveLogPassoFecheCupom(resultado, QStringLiteral("8"));
    SystemLogAviso(QStringLiteral("(") + QString::number(resultado) +
                   (semServidor ? QStringLiteral(") Erro ao salvar informações do cupom fiscal: sem conexão com o "
                                                 "servidor da estação!")
                                : QStringLiteral(") Erro em disco ao salvar informações do cupom fiscal!")) +
                   '\r' +
                   QStringLiteral("Avise ao gerente responsável e peça-o para entrar em contato com a Pemu Sistemas!"));
}

}  // namespace

bool EspereServidorNoFechamento(const RegCupom& cabecalho) {
    EstadoMain& m = frmMain();
    const QString numero = QString::number(cabecalho.leia<"NUMERO_COO">());
    m.SystemLog(QStringLiteral("Servidor da estação sem resposta no fechamento do cupom fiscal nº ") + numero +
                QStringLiteral(": a venda é mantida e concluída quando ele responder"));
    QElapsedTimer desde;
    desde.start();
    const bool voltou = TfrmSemConexaoBD::AguardeServidor(
        QStringLiteral("O SERVIDOR DA ESTAÇÃO NÃO RESPONDE. A venda em fechamento está guardada neste PDV e será "
                       "concluída assim que ele voltar a responder."),
        QStringLiteral("SERVIDOR DA ESTAÇÃO SEM RESPOSTA: venda guardada, aguardando há %1 s..."));
    m.SystemLog(QStringLiteral("Cupom fiscal nº ") + numero +
                (voltou ? QStringLiteral(": servidor da estação de volta após %1 s, fechamento retomado").arg(desde.elapsed() / 1000)
                        : QStringLiteral(": sistema encerrado aguardando o servidor da estação, a venda será "
                                         "concluída na próxima entrada")));
    m.MostrarStatus(QStringLiteral("Registrando informações, aguarde..."));
    return voltou;
}

namespace {

// A store, run again while it failed for the loss of the station's server and the server came
// back.
int32_t graveEsperandoServidor(const BufferDocumento& buffer, const std::function<int32_t()>& grave) {
    int32_t chave = grave();
    while (chave <= 0 && BD().ServidorPerdido() && EspereServidorNoFechamento(buffer.cabecalho())) chave = grave();
    return chave;
}

// The after-sale steps: each reports its own failure and the sequence goes on; none undoes the
// store. Those that leave records run once, through the closing's note (coupon/apos_venda.h):
// a closing stopped here is finished by the recovery.
// The gift vouchers the back office's bonus rules give the sale (or the station's own fuel
// promotion), unless the customer's options bar them or the sale is an automatic issue, a série D
// invoice or an NF-e.
void EmitaValeBrindeAposVenda(const RegCupom& reg, const QVector<RegCupomProduto>& itens, const TelaVendasCupom* tela) {
    const int32_t chave = reg.chave();
    RegCliente cliente;
    const int32_t indiceCliente = reg.leia<"CLIENTE_COD">();
    const bool temCliente = indiceCliente > 0 && ReturnCliente_ByIndex(cliente, indiceCliente);
    if (temCliente && ClienteOpcaoDigito2(cliente.leia<"OPCOES">())) return;
    GraveLogPassoFecheCupom(chave, QStringLiteral("84"));
    const QStringList& regras = descontoFormasPagamento().regras;
    if ((tela && (tela->emissaoAutomaticaFechamento() || tela->modoSerieD() || tela->modoNFe())) || regras.size() <= 2)
        return;
    GraveLogPassoFecheCupom(chave, QStringLiteral("85"));
    VendaValeBrinde venda;
    for (const RegCupomProduto& i : itens)
        venda.itens << ItemValeBrinde{int(i.leia<"TIPOITEM">()), i.leia<"PRODUTO_COD">(), i.leia<"QUANTIDADE">(),
                                      i.leia<"TOTAL">(), bool(i.leia<"CANCELADO">())};
    for (int k = 0; k < 4; ++k) {
        RegFormaPagamento f;
        if (ReturnFormaPagamento_ByIndex(reg.leia<"FORMAPG_COD">(k), f)) venda.formas << f.leia<"CODIGOPEMU">();
    }
    if (temCliente) {
        venda.cliente = indiceCliente;
        venda.promocoesCliente = ReturnParametroCliente(indiceCliente);
    }
    const EstadoMain& m = frmMain();
    const QString so = QStringLiteral("OP67_BonificacoesEXCLUSIVAMENTEClientesCadastrados=");
    for (const QString& l : LinhasOpcoesRetaguarda(QStringLiteral("WC6169779.PEMU")))
        if (l.trimmed().startsWith(so, Qt::CaseInsensitive)) venda.soClientes = l.trimmed().mid(so.size()) == QLatin1String("T");
    venda.largura = m.ModoDFe() ? int(ImpNF::ReturnColunas()) : int(m.ColunasECF);
    QStringList linhas;
    if (!EmitaValeBrindeFinalCupom(linhas, regras, venda) || linhas.isEmpty()) return;
    if (TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO"), QStringLiteral("Deseja imprimir o CUPOM da PROMOÇÃO?"),
                                         bdSim | bdNao, mrNo, 0, 0, 0) == mrYes)
        TfrmShowMemo_ECF::MostreRelatorioLista(linhas, QStringLiteral("PROMOCAO.TXT"), QStringLiteral("Promoção"), true);
}

void aposVenda(const RegCupom& reg, const QVector<RegCupomProduto>& itens, const EtapasFechamento& etapas,
               BloqueioEntrada& entrada, const TelaVendasCupom* tela, int32_t idDocumento, bool exportada) {
    const int32_t chave = reg.chave();
    const SessaoNotaAposVenda nota;
    DadosAposVenda dados;
    LeiaNotaAposVenda(dados);
    // The distributor card's transaction, tied to the stored document and settled.
    const DocumentoCartaoDistribuidora documento =
        DocumentoFiscalCartaoDistribuidora(reg, Cupom_IsNFeCF(reg) ? ReturnChaveAcessoNFe(reg) : QString());
    RegistreCartaoDistribuidoraAposVenda(reg, itens, documento.modelo, documento.serie, documento.chave);
    // The cashback partner's sale, under the coupon's key now that it is stored.
    GraveLogPassoFecheCupom(chave, QStringLiteral("33.2"));
    RegistreCashbackAposGravacao(reg);
    GraveLogPassoFecheCupom(chave, QStringLiteral("34"));
    trace(QStringLiteral("Passo.3"));
    // The coupon stands; its fuelings stay marked for this till until a later settlement takes
    // them, and the operator learns it now rather than from a list that still shows them held.
    std::function<bool(int32_t)> liquide;
    if (etapas.baixeAbastecimentos) liquide = etapas.baixeAbastecimentos;
    if (!LiquideAbastecimentosAposVenda(chave, itens, liquide)) SystemLogAviso(MensagemFalhaBaixaAbastecimentos);
    GraveLogPassoFecheCupom(chave, QStringLiteral("36"));
    PAF_GraveGrandeTotal();
    passo("grande total");
    GraveLogPassoFecheCupom(chave, QStringLiteral("42"));
    trace(QStringLiteral("Passo.4"));
    trace(QStringLiteral("Passo.5"));
    GraveLogPassoFecheCupom(chave, QStringLiteral("45"));
    GraveHistoricoUCF();
    trace(QStringLiteral("Passo.6"));
    GraveLogPassoFecheCupom(chave, QStringLiteral("46"));
    trace(QStringLiteral("Passo.7"));
    GraveLogPassoFecheCupom(chave, QStringLiteral("47"));
    RegistreIndicesEChequesAposVenda(reg, dados);
    GraveLogPassoFecheCupom(chave, QStringLiteral("48"));
    GraveLogPassoFecheCupom(chave, QStringLiteral("55"));
    ImprimaComprovantePrazoAposVenda(reg);
    GraveLogPassoFecheCupom(chave, QStringLiteral("67"));
    trace(QStringLiteral("Passo.14"));
    if (etapas.confirmeCartoes) etapas.confirmeCartoes(chave);
    passo("cartoes");
    GraveLogPassoFecheCupom(chave, QStringLiteral("70"));
    trace(QStringLiteral("Passo.15"));
    if (etapas.fechandoCupom) etapas.fechandoCupom(false);
    entrada.libere();
    trace(QStringLiteral("Passo.16"));
    RegistreCodigosCartaoAposVenda(reg, dados);
    GraveLogPassoFecheCupom(chave, QStringLiteral("71"));
    if (etapas.relacionamentoTroco) etapas.relacionamentoTroco(chave);
    // A food sale's change may be kept, whole or in part, as the waiter's tip.
    RegistreRepique(chave);
    GraveLogPassoFecheCupom(chave, QStringLiteral("72"));
    RegistreFidelidadeAposVenda(chave, tela && tela->emissaoAutomaticaFechamento(), tela && tela->vendaPagaNoPOS(),
                                QString());
    passo("fidelidade");
    RegistreLumbrexAposVenda(reg, tela && tela->emissaoAutomaticaFechamento());
    GraveLogPassoFecheCupom(chave, QStringLiteral("93"));
    if (etapas.comprovantes) etapas.comprovantes(reg);
    passo("comprovantes");
    ReimprimaComprovanteCartaoProprio(tela ? tela->PDV_CupomNumero() : reg.leia<"NUMERO_COO">());
    GraveLogPassoFecheCupom(chave, QStringLiteral("81"));
    trace(QStringLiteral("Passo.20"));
    RegistreBaixaPreVendasAposVenda(reg, dados);
    RegistreCozinhaAposVenda(reg, dados);
    GraveLogPassoFecheCupom(chave, QStringLiteral("83"));
    EmitaValeBrindeAposVenda(reg, itens, tela);
    const bool semClienteNoBalcao = tela && (tela->emissaoAutomaticaFechamento() || tela->modoSerieD());
    RegistreDotzAposVenda(reg, semClienteNoBalcao);
    RegistreClubPetroAposVenda(reg, semClienteNoBalcao);
    if (CashbackLigado()) FinalizeVendasBeBluePendentes(true);
    GraveLogPassoFecheCupom(chave, QStringLiteral("102"));
    if (etapas.mediaConsumo) etapas.mediaConsumo(reg.leia<"PLACA">());
    GraveLogPassoFecheCupom(chave, QStringLiteral("105"));
    if (etapas.prepareNovaVenda) etapas.prepareNovaVenda();
    passo("tela livre");
    GraveLogPassoFecheCupom(chave, QStringLiteral("107"));
    if (etapas.exibaInfoDFe && (Cupom_IsSAT(reg) || Cupom_IsNFCe(reg)))
        etapas.exibaInfoDFe(QString::number(idDocumento), reg);
    // The outside system's file is nothing the operator waits for: when the store left no file
    // made from its rows, it is read back and written once the screen is free, while the record
    // files go to the disk, and before the note goes (a till stopped before it writes it at the
    // next start).
    if (!exportada) ExporteTerceirosAposVenda(reg);
    // Before the open document goes: a till stopped after its deletion has no document to
    // finish, and this record would be lost.
    RegistreDadosAdicionaisAposVenda(chave, dados);
    GraveLogPassoFecheCupom(chave, QStringLiteral("112"));
}

// The open document's rows written again from memory, as the payment stage left them: a store
// that took them failed after its commit.
void restaureDocumentoAberto(const BufferDocumento& buffer, const TelaVendasCupom* tela) {
    RegCupom aberto = buffer.cabecalho();
    aberto.grave<"INDEXFIELD">(ChaveDocumentoAberto());
    QVector<RegCupomProduto> itens = buffer.itensGravacao();
    for (RegCupomProduto& i : itens) i.grave<"INDEXFIELD_CUPOM_MAIN">(ChaveDocumentoAberto());
    if (!GraveVendaSQL(aberto, itens, tela ? tela->contextoSQL() : ContextoCupomSQL()))
        frmMain().SystemLog(QStringLiteral("Documento aberto não regravado após a falha na gravação do cupom fiscal nº ") +
                            QString::number(aberto.leia<"NUMERO_COO">()));
}

// The open header as it was before the document was asked for: unnumbered, the sale open.
void desfacaNumeroDocumento(BufferDocumento& buffer, const TelaVendasCupom* tela) {
    RegCupom aberto = buffer.cabecalho();
    aberto.grave<"NUMERO_COO">(0);
    aberto.grave<"OUTROS_DADOS_ADICIONAIS">(Valor());
    buffer.BUFFER_GraveCupom(aberto);
    GraveCabecalhoAberto(aberto, tela ? tela->contextoSQL() : ContextoCupomSQL());
}

EtapasGravacaoCupom& gravacaoDe(const EtapasFechamento& etapas) {
    return etapas.gravacao ? *etapas.gravacao : EtapasGravacaoCupomDaEstacao();
}

// The sale's electronic document: the sale first waits as a temporary coupon (its rows, no
// number, no files, no cash entry) while the document is requested; only an issued document
// makes it a sold coupon. A denied document's coupon is stored under its number as denied
// (it sold nothing) and the sale stays open, as it does when no document came. The key of the
// sold coupon; 0 when the sale stays open; a store's failure code.
int32_t documentoEletronicoDaVenda(TelaVendasCupom* tela, BufferDocumento& buffer, const EtapasFechamento& etapas,
                                   RegCupom& reg, int32_t& idDocumento) {
    EtapasGravacaoCupom& gravacao = gravacaoDe(etapas);
    using Desfecho = DocumentoEletronicoVenda::Desfecho;
    const ContextoCupomSQL contexto = tela ? tela->contextoSQL() : ContextoCupomSQL();
    int32_t temporario = 0;
    DocumentoEletronicoVenda documento;
    if (DocumentoEletronicoEmitidoSemGravar(buffer.cabecalho())) {
        // Issued before; only its store is missing.
        temporario = ReturnChaveDocumentoEletronicoEmitido(buffer.cabecalho());
        if (temporario <= 0) return ResultadoGravaCupom::Falhou;
        documento.desfecho = Cupom_UsoDenegado(buffer.cabecalho()) ? Desfecho::Denegado : Desfecho::Emitido;
        documento.numero = buffer.cabecalho().leia<"NUMERO_COO">();
    } else {
        temporario = SaveCupom(gravacao, buffer, tela, false, false, ModoGravacao::SomenteBanco, reg);
        passo("temporario");
        GraveLogPassoFecheCupom(temporario, QStringLiteral("4"));
        if (temporario <= 0) return temporario;
        documento = etapas.documentoEletronico(temporario);
        passo("documento eletronico");
        if (documento.desfecho == Desfecho::NaoEmitido) {
            // Nothing was queued: its temporary coupon goes now.
            if (documento.id <= 0) {
                GraveLogPassoFecheCupom(temporario, QStringLiteral("15"));
                DFE_SQL_DeleteRegistroCupomTemporarioDoPDV();
            }
            GraveLogPassoFecheCupom(temporario, QStringLiteral("21"));
            return 0;
        }
        // From here the open header names the document, so that a closing stopped after its
        // confirmation finishes this store instead of selling the items again.
        RegCupom emitido = buffer.cabecalho();
        emitido.grave<"NUMERO_COO">(documento.numero);
        DateCupomAgora(emitido);
        if (documento.desfecho == Desfecho::Denegado)
            emitido.grave<"OUTROS_DADOS_ADICIONAIS">(Valor::deInteiro(StatusDocumentoDenegado));
        buffer.BUFFER_GraveCupom(emitido);
        const bool nomeado = GraveCabecalhoAberto(emitido, contexto);
        passo("cabecalho do documento");
        if (!nomeado || !etapas.confirmeDocumentoEletronico(temporario, documento)) {
            if (etapas.desistaDocumentoEletronico) etapas.desistaDocumentoEletronico(documento);
            desfacaNumeroDocumento(buffer, tela);
            return 0;
        }
        passo("documento confirmado");
        GraveLogPassoFecheCupom(temporario, QStringLiteral("26"));
    }
    if (tela) tela->mostreCupomNumero(IntToStrZeros(8, documento.numero));
    // The document is issued: its sale is stored, waiting for the server when it stopped answering.
    const int32_t chave = graveEsperandoServidor(buffer, [&] {
        return SaveCupom(gravacao, buffer, tela, false, false, ModoGravacao::FinalizarLinha, reg, temporario);
    });
    passo("gravado");
    GraveLogPassoFecheCupom(temporario, QStringLiteral("27"));
    if (chave <= 0) return chave;
    if (documento.desfecho == Desfecho::Denegado) {
        GraveLogPassoFecheCupom(chave, QStringLiteral("19.1"));
        desfacaNumeroDocumento(buffer, tela);
        return 0;
    }
    GraveLogPassoFecheCupom(chave, QStringLiteral("28"));
    idDocumento = documento.id;
    if (etapas.comprovanteDocumentoEletronico) etapas.comprovanteDocumentoEletronico(documento);
    passo("comprovante documento");
    return chave;
}

// Account mode: the sale goes to its customer account, no document is issued. Once the account
// holds it, the open document goes and the screen is free; an account of a zero sale that could
// not be saved leaves nothing behind either.
bool salveContaCliente(BufferDocumento& buffer, const EtapasFechamento& etapas, Valor subTotal) {
    if (etapas.salveContaCliente() <= 0 && subTotal.bruto() > 0) {
        MostreMensagem(QStringLiteral("Erro ao registrar informações da CONTA-CLIENTE!"));
        return false;
    }
    if (OPN_DeleteCupom(&buffer)) buffer.BUFFER_LimpeProdutos();
    else OPN_DeleteCupomProdutos(&buffer);
    OPN_DeleteCodigosQEVO();
    if (etapas.prepareNovaVenda) etapas.prepareNovaVenda();
    return true;
}

}  // namespace

bool EmPagamento() { return g_emPagamento; }

bool FecheCupom(TelaVendasCupom* tela, BufferDocumento& buffer, const EtapasFechamento& etapas) {
    EtapasGravacaoCupom& gravacao = gravacaoDe(etapas);
    EstadoMain& m = frmMain();
    // A série D sale has no number until its invoice is registered (its header reads -1).
    const bool serieDAberta = tela && tela->modoSerieD() && buffer.cabecalho().leia<"INDEXFIELD">() != -1 &&
                              buffer.cabecalho().leia<"NUMERO_CCF">() == SentinelaCCF::SerieD;
    // An account's open header carries no document number, so it reads as free: the account is
    // saved whatever that says.
    const bool contaCliente = tela && tela->modoContaCliente() && etapas.salveContaCliente;
    if (!contaCliente && !buffer.BUFFER_CupomFiscalAberto() && !serieDAberta) return false;
    const SessaoLogPassosFechamento logPassos;
    // The note is this till's alone: read (or written) once for the whole closing.
    const SessaoNotaAposVenda notaAposVenda;
    const Valor subTotal = tela ? tela->SubTotal() : buffer.cabecalho().leia<"TOTAL">();
    if (contaCliente) return salveContaCliente(buffer, etapas, subTotal);
    // Electronic documents are issued through the document spooler: without the program's step
    // that asks for them, such a sale is refused before anything is written.
    const bool documentoEletronico = tela && tela->vendaDFe();
    if (documentoEletronico && (!etapas.documentoEletronico || !etapas.confirmeDocumentoEletronico)) {
        atencao(QStringLiteral("Erro ao setar sistema para emissão do MODELO selecionado para o documento fiscal "
                               "eletrônico."));
        return false;
    }
    if (recusada(tela, subTotal)) return false;
    // Whether an earlier attempt already closed the coupon on the printer (or issued its document)
    // and only its store failed: then the store alone is tried again, after its own note. Asked of
    // the printer once; the discount does not change it.
    const bool fechadoSemGravar = CupomFechadoSemGravar(buffer.cabecalho());
    const bool semGravar =
        fechadoSemGravar || (documentoEletronico && DocumentoEletronicoEmitidoSemGravar(buffer.cabecalho()));
    // A sale whose record files did not reach the disk keeps its note until they do; then a new
    // sale's closing clears it, a store tried again keeps its own.
    if (ArquivosCupomFalhos()) {
        if (!SincronizeArquivosCupomFalhos()) {
            atencao(QStringLiteral("Erro em disco ao gravar os arquivos do cupom fiscal anterior! Verifique o disco e "
                                   "finalize o cupom fiscal novamente."));
            return false;
        }
        if (!semGravar) ApagueNotaAposVenda();
    }
    if (!fechadoSemGravar && etapas.descontoAcrescimo && !etapas.descontoAcrescimo()) return false;

    // The payment stage, unless the store alone is tried again.
    g_emPagamento = true;
    m.MostrarStatus(QStringLiteral("FINALIZANDO VENDA (DEFININDO MODALIDADE DE PAGAMENTO)"));
    // A printer coupon's items are on the printer already: a promotion there would make the stored
    // total differ from the printer's. The items as they were come back when the sale is not
    // paid, so a closing tried again is not discounted twice.
    const QVector<RegCupomProduto> antesPromocoes = buffer.itens();
    const bool promocoes = !semGravar && documentoEletronico && etapas.descontosPromocionais;
    if (promocoes) etapas.descontosPromocionais();
    const int resultado = semGravar ? 1 : etapas.pagamento ? etapas.pagamento() : -1;
    if (resultado != 1) {
        if (promocoes) restaureItensPromocoes(buffer, antesPromocoes, etapas);
        g_emPagamento = false;
        m.MostrarStatus(QStringLiteral("VENDENDO (CF") + QString::number(tela ? tela->PDV_CupomNumero() : 0) + ')');
        return false;
    }
    // What the after-sale steps need from the payment goes to disk at once, before the store; a
    // store tried again keeps the note of the payment it follows.
    // The sale's key is drawn first and goes with the note, so the store may take the open
    // document away in its own commit.
    // A printer coupon's store follows at once: the note's sync overlaps its start.
    const auto graveNota = [&] {
        const DadosAposVenda dados = etapas.dadosAposVenda ? etapas.dadosAposVenda() : DadosAposVenda();
        return documentoEletronico ? GraveNotaAposVenda(dados, 0)
                                   : GraveNotaAposVendaSincronizandoDepois(dados, chaveDaVenda());
    };
    if ((!semGravar || !ExisteNotaAposVenda()) && !graveNota()) {
        g_emPagamento = false;
        SystemLogAviso(QStringLiteral("Erro em disco ao gravar ") + ArquivoNotaAposVenda() +
                       QStringLiteral("! Verifique o disco e finalize o cupom fiscal novamente."));
        return false;
    }
    // What only the closing knows, for a recovery that runs the steps again: an automatic
    // emission asks no loyalty card (but one paid on a handheld terminal), and such a sale
    // registers its points as one.
    if (tela && tela->emissaoAutomaticaFechamento()) {
        MarquePassoAposVenda(PassoAposVenda::Lumbrex);
        if (!tela->vendaPagaNoPOS()) MarquePassoAposVenda(PassoAposVenda::Fidelidade);
    }
    if (tela && tela->vendaPagaNoPOS()) MarquePassoAposVenda(PassoAposVenda::PagaNoPOS);
    passo("pagamento");
    m.MostrarStatus(QStringLiteral("FINALIZANDO VENDA"));
    trace(QStringLiteral("Passo.1"));
    BloqueioEntrada entrada;
    if (etapas.fechandoCupom) etapas.fechandoCupom(true);
    entrada.bloqueie();
    m.MostrarStatus(QStringLiteral("Registrando informações, aguarde..."));

    const auto libereTela = [&] {
        g_emPagamento = false;
        if (etapas.fechandoCupom) etapas.fechandoCupom(false);
        entrada.libere();
        m.MostrarStatus(QString());
    };

    // The store's record files go to the disk while the after-sale steps run; they are waited for
    // before the open document or the note goes, and so is the outside system's file, which goes
    // to the disk beside them.
    SincroniaArquivosCupomAdiada sincroniaArquivos;
    TfrmExportacaoDeDadosSistemaTerceiro::GravacaoAdiada exportacao;
    RegCupom reg;
    int32_t chave = 0, idDocumento = 0;
    // A sale stored with its open document taken in the same commit (the note names its key).
    bool abertoApagado = false;
    // What the rows of a sale stored now hold, and whether the outside system's file was made
    // from it.
    VendaGravadaSQL gravada;
    bool exportada = false;
    if (documentoEletronico) {
        // An issue whose store alone is missing keeps the model it was issued with.
        if (!semGravar && etapas.escolhaModeloDocumento) {
            entrada.libere();
            if (!etapas.escolhaModeloDocumento()) {
                atencao(QStringLiteral("Erro ao setar sistema para emissão do MODELO selecionado para o documento "
                                       "fiscal eletrônico."));
                libereTela();
                if (etapas.recupereTEF) etapas.recupereTEF();
                return false;
            }
            entrada.bloqueie();
        }
        chave = documentoEletronicoDaVenda(tela, buffer, etapas, reg, idDocumento);
        if (chave <= 0) {
            libereTela();
            if (etapas.recupereTEF) etapas.recupereTEF();
            if (chave == ResultadoGravaCupom::Falhou || chave == ResultadoGravaCupom::TravaRecusada)
                falhaGravacao(buffer.cabecalho(), chave, etapas);
            return false;
        }
    } else {
        // The printer closed the coupon: its sale is stored, waiting for the server when it stopped
        // answering.
        chave = graveEsperandoServidor(buffer, [&] {
            return SaveCupom(gravacao, buffer, tela, false, false, ModoGravacao::Completo, reg, 0, &abertoApagado, &gravada);
        });
        // A store that stopped before its rows left the note's sync to be made here, for the
        // next attempt; a store that wrote rows made it before them.
        if (!SincronizeNotaAposVenda())
            m.SystemLog(QStringLiteral("Erro em disco ao sincronizar ") + ArquivoNotaAposVenda());
        passo("gravado");
        GraveLogPassoFecheCupom(chave, QStringLiteral("4"));
        trace(QStringLiteral("Passo.2"));
        if (chave <= 0) {
            GraveLogPassoFecheCupom(chave, QStringLiteral("5"));
            // The sale stays open: so do its rows, for the shift's checks and the next attempt.
            if (abertoApagado) restaureDocumentoAberto(buffer, tela);
            libereTela();
            falhaGravacao(buffer.cabecalho(), chave, etapas);
            return false;
        }
        GraveLogPassoFecheCupom(chave, QStringLiteral("9"));
        // Made from what the rows were stored with, its file goes to the disk on its own thread
        // while the after-sale steps run; a till stopped before the note goes writes it again at
        // the next start, once.
        if (gravada.cabecalho.chave == chave) {
            TfrmExportacaoDeDadosSistemaTerceiro::ExporteCupomGravado(gravada);
            exportada = true;
            passo("exportacao");
        }
    }
    // Nothing after the store may undo it; an unexpected error leaves the buffer for the
    // recovery, which finds the coupon stored and completes it.
    const QVector<RegCupomProduto> itens = buffer.itens();
    try {
        aposVenda(reg, itens, etapas, entrada, tela, idDocumento, exportada);
    } catch (const std::exception& e) {
        libereTela();
        SystemLogAviso(QStringLiteral("Erro após a gravação do cupom fiscal nº ") +
                       QString::number(reg.leia<"NUMERO_COO">()) + QStringLiteral(": ") + QString::fromLocal8Bit(e.what()));
        return false;
    }
    GraveLogPassoFecheCupom(chave, QStringLiteral("109"));
    // Its failure is logged as the write's own; the sale goes on as it did with the file written
    // on this thread.
    exportacao.conclua();
    if (!sincroniaArquivos.conclua()) {
        // As after an unexpected error: the note stays for the recovery, which finds the coupon
        // stored and writes what its files miss; the next closing syncs them first.
        libereTela();
        SystemLogAviso(QStringLiteral("Erro em disco ao gravar os arquivos do cupom fiscal nº ") +
                       QString::number(reg.leia<"NUMERO_COO">()) +
                       QStringLiteral("! A venda está gravada; seus arquivos são gravados de novo antes do próximo "
                                      "fechamento."));
        return false;
    }
    passo("arquivos no disco");
    // The header's deletion takes the items' rows with it; they are deleted on their own only
    // when it failed. A store that took them left only the memory's copy.
    if (abertoApagado) {
        buffer.BUFFER_LimpeCabecalho();
        buffer.limpeDescontosFormasPagamento();
        passo("buffer cabecalho");
        buffer.BUFFER_LimpeProdutos();
    } else {
        const bool apagado = OPN_DeleteCupom(&buffer);
        passo("buffer cabecalho");
        if (apagado) buffer.BUFFER_LimpeProdutos();
        else OPN_DeleteCupomProdutos(&buffer);
    }
    OPN_DeleteCodigosQEVO();
    passo("buffer itens");
    ApagueNotaAposVenda();
    g_emPagamento = false;
    GraveLogPassoFecheCupom(chave, QStringLiteral("FIM"));
    prepareProximaVenda(!documentoEletronico);
    return true;
}
