#include "partners/cashback/ciclo_beblue.h"

#include "common/calendario.h"
#include "common/desktop.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "data/bd.h"
#include "data/frmsql.h"
#include "partners/cashback/cliente_beblue.h"
#include "partners/cashback/opcoes_beblue.h"
#include "partners/cashback/tabelas_beblue.h"
#include "registry/formas/formas_pagamento.h"
#include "server/links/frmclient_server.h"

namespace {

const QString ConselhoBeBlue = QStringLiteral(
    "Tente novamente! Se o problema persistir, entre em contato com a administração ou com o responsável pela informática.");
const QString FalhaInicioResgate = QStringLiteral("Falha ao iniciar venda de resgate de cashback no servidor BeBlue");

// A wait message of the link window, hidden on every way out.
struct MensagemEspera {
    explicit MensagemEspera(const QString& texto) { mostre(texto); }
    ~MensagemEspera() { TfrmClient_Server::MostreMensagem(QString()); }
    static void mostre(const QString& texto) { TfrmClient_Server::MostreMensagem(texto); }
};

bool formaCashback(const RegFormaPagamento& f) {
    return opcoesBeBlue().FormaCashback != 0 && f.leia<"CODIGOPEMU">() == opcoesBeBlue().FormaCashback;
}

QString dataVenda(int32_t dia, int minutos) {
    return DataHoraTextosToSQL(DiaSerialToData(dia), MinutosToHora(minutos)).replace(u' ', u'T');
}

// The document fields of an electronic document, from its newest queue row.
void preenchaDFe(TBeBlueSaleInfo& info, int32_t chave, int32_t ccf, const QString& falha) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (TfrmSQL::DFeDoCupom(chave, QStringLiteral("INDEXFIELD, SERIE, NUMERONF, STATUS, CHAVE_ACESSO"), *q) <= 0)
        throw ErroSistema(falha);
    info.documentType = ccf == SentinelaCCF::SAT ? QStringLiteral("CF")
                        : ccf == SentinelaCCF::NFe ? QStringLiteral("NF")
                                                   : QStringLiteral("NFCE");
    info.documentKey = q->campo(QStringLiteral("CHAVE_ACESSO")).texto().trimmed();
    info.documentNumber = QString::number(q->campo(QStringLiteral("NUMERONF")).inteiro());
    info.documentSeries = QString::number(q->campo(QStringLiteral("SERIE")).inteiro());
}

bool eletronico(int32_t ccf) {
    return ccf == SentinelaCCF::SAT || ccf == SentinelaCCF::NFe || ccf == SentinelaCCF::NFCe;
}

// The items of the document (cancelled ones too, so marked) into a new product list.
void CarregueProdutosCupomBeBlue(TBeBlueSaleInfo& info, int32_t chave) {
    const QString falha = QStringLiteral("Falha ao ler informações dos itens do cupom na base de dados!");
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select CANCELADO, PRODUTO_COD, PRODUTO_CODBARRAS, PRODUTO_DESC, PRECO_VENDA, "
                                "QUANTIDADE, DESCACRES_ITEM, TOTAL from CUPOM_ITENS where INDEXFIELD_CUPOM_MAIN = :CHAVE "
                                "order by NUMERO_ITEM"));
    q->parametro("CHAVE", chave);
    if (!q->abra()) throw ErroSistema(falha);
    if (q->eof()) throw ErroSistema(QStringLiteral("Falha ao ler informações dos itens do cupom na base de dados, registro não encontrado!"));
    info.products.clear();
    for (; !q->eof(); q->proximo()) {
        TBeBlueSaleInfoProduct p;
        p.productReference = q->campo(QStringLiteral("PRODUTO_COD")).inteiro();
        p.status = q->campo(QStringLiteral("CANCELADO")).texto().trimmed().toUpper() == QLatin1String("T")
                       ? QStringLiteral("cancelled")
                       : QStringLiteral("included");
        p.barcode = QString::number(q->campo(QStringLiteral("PRODUTO_CODBARRAS")).inteiro64());
        p.description = q->campo(QStringLiteral("PRODUTO_DESC")).texto();
        p.price = q->campo(QStringLiteral("PRECO_VENDA")).valor();
        p.quantity = q->campo(QStringLiteral("QUANTIDADE")).valor();
        const Valor da = q->campo(QStringLiteral("DESCACRES_ITEM")).valor();
        if (da.bruto() < 0) p.discount = da;
        else if (da.bruto() > 0) p.addition = da;
        p.netPrice = q->campo(QStringLiteral("TOTAL")).valor();
        info.products << p;
    }
}

struct CabecalhoCupomBD {
    int32_t idCopia = 0, dia = 0, minutos = 0, coo = 0, ccf = 0;
    Valor total;
};

CabecalhoCupomBD leiaCabecalho(int32_t chave) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select INDEXFIELD, IDCOPIA, DATA, HORA, TOTAL, NUMERO_COO, NUMERO_CCF from CUPOM_MAIN "
                                "where INDEXFIELD = :CHAVE"));
    q->parametro("CHAVE", chave);
    if (!q->abra()) throw ErroSistema(QStringLiteral("Falha ao ler informações do cupom na base de dados!"));
    if (q->eof())
        throw ErroSistema(QStringLiteral("Falha ao ler informações do cupom na base de dados, registro não encontrado!"));
    CabecalhoCupomBD c;
    c.idCopia = q->campo(QStringLiteral("IDCOPIA")).inteiro();
    c.dia = q->campo(QStringLiteral("DATA")).inteiro();
    c.minutos = q->campo(QStringLiteral("HORA")).inteiro();
    c.total = q->campo(QStringLiteral("TOTAL")).valor();
    c.coo = q->campo(QStringLiteral("NUMERO_COO")).inteiro();
    c.ccf = q->campo(QStringLiteral("NUMERO_CCF")).inteiro();
    return c;
}

void preenchaDocumento(TBeBlueSaleInfo& info, int32_t chave, const CabecalhoCupomBD& c, const QString& falhaDFe) {
    if (eletronico(c.ccf)) {
        preenchaDFe(info, chave, c.ccf, falhaDFe);
    } else {
        info.documentType = QStringLiteral("ECF");
        info.documentKey = info.documentNumber = QString::number(c.coo);
        info.documentSeries.clear();
    }
    info.date = dataVenda(c.dia, c.minutos);
}

// The open document filled from its rows; the amount is the one being redeemed.
void CarregueVendaCupomAbertoBeBlue(TBeBlueSale& venda, int32_t chave, Valor valor) {
    const CabecalhoCupomBD c = leiaCabecalho(chave);
    venda.terminalId = QString::number(frmMain().NumeroPDV);
    venda.saleReference = QString::number(qAbs(chave));
    if (!venda.info) venda.info.emplace();
    venda.info->netAmount = valor;
    preenchaDocumento(*venda.info, chave, c,
                      QStringLiteral("Falha ao ler informações da nota fiscal na base de dados, registro não encontrado!"));
    if (!venda.info)
        throw ErroSistema(QStringLiteral(
            "Falha ao carregar informações de pagamento para a Beblue. Entre em contato com a Pemu Sistemas!"));
    CarregueProdutosCupomBeBlue(*venda.info, chave);
}

void RegistrePagamentoBeBlue(TBeBlueSale* venda, int32_t sequencia, Valor valor, int32_t formaPg, const QString& cpf,
                             const QString& senha, bool gravavel) {
    MensagemEspera espera(QStringLiteral("Realizando registro do pagamento no servidor Beblue. Aguarde..."));
    if (formaPg <= 0) throw ErroSistema(QStringLiteral("Falha ao ler informações dos pagamentos do cupom na base de dados!"));
    RegFormaPagamento forma;
    if (!ReturnFormaPagamento_ByIndex(formaPg, forma))
        throw ErroSistema(QStringLiteral("Falha ao ler informações da forma de pagamento nº ") + QString::number(sequencia) +
                          QStringLiteral("\r\rCódigo PEMU: ") + QString::number(formaPg));
    if (!venda)
        throw ErroSistema(QStringLiteral(
            "Falha ao carregar informações do pagamento na beblue. Entre em contato com a Pemu Sistemas!"));
    if (!venda->info) venda->info.emplace();
    const bool cashback = formaCashback(forma);
    if (IndicePagamentoBeBlue(*venda->info, sequencia) < 0) {
        TBeBlueSaleInfoPayment p;
        p.number = sequencia;
        p.paymentReference = QString::number(formaPg) + u'>' + QString::number(sequencia);
        p.type = QStringLiteral("cashback");
        p.brand = QStringLiteral("beblue");
        p.amount = valor;
        p.credentials = TBeBlueSaleInfoPaymentCredentials{cpf, senha.toLongLong()};
        if (cashback) PostePagamentoBeBlue(*venda, p);
        venda->info->payments << p;
    }
    MensagemEspera::mostre(QStringLiteral(
        "Salvando informações retornadas do servidor da Beblue no banco de dados Pemu Sistemas. Aguarde..."));
    const DocumentoCashback& d = documentoCashback();
    venda->info->taxId = d.cpfCliente.isEmpty() ? cpf : d.cpfCliente;
    venda->info->sellerTaxId = d.cpfVendedor;
    const TBeBlueSaleInfoPayment* p = ProcurePagamentoBeBlue(*venda->info, sequencia);
    if (!p || p->status.toUpper() != QLatin1String("FINALIZED"))
        throw ErroSistema(FalhaInicioResgate + QStringLiteral(", identificador do pagamento não foi retornado"));
    if (cashback) {
        PagamentoTabelaBeBlue linha;
        linha.saleId = venda->saleId;
        linha.formaPg = formaPg;
        linha.status = p->status;
        linha.nsu = p->nsu;
        linha.paymentId = p->paymentId;
        linha.tipo = p->type;
        linha.valor = p->amount;
        linha.seq = sequencia;
        if (!gravavel || !GravePagamentoBeBlue(linha))
            throw ErroSistema(FalhaInicioResgate + QStringLiteral(", erro ao salvar pagamentos no banco de dados PEMU"));
    }
    MensagemEspera::mostre(QStringLiteral("Pagamento registrado com sucesso no servidor Beblue..."));
    AguardeMilissegundos(2500);
}

}  // namespace

DocumentoCashback& documentoCashback() {
    static DocumentoCashback d;
    return d;
}

TBeBlueSale* BeBlue_NovaVenda() {
    DocumentoCashback& d = documentoCashback();
    d.venda.reset();
    d.cpfVendedor.clear();
    d.cpfCliente.clear();
    if (!CashbackLigado()) return nullptr;
    d.venda.emplace();
    d.venda->storeKey = opcoesBeBlue().StoreKey;
    return &*d.venda;
}

bool DocumentoEletronicoBeBlue(const RegCupom& c) { return eletronico(c.leia<"NUMERO_CCF">()); }

void MostreFalhaBeBlue(const QString& mensagem) {
    TfrmMyTimerDialog::MostreDialogo(QString::fromLatin1(TituloBeBlue), mensagem + QStringLiteral("\r\r") + ConselhoBeBlue,
                                     bdOk, mrOk, 0, 0, 0);
}

void InicieVendaBeBlue(int32_t chave, TBeBlueSale* venda) {
    MensagemEspera espera(QStringLiteral("Inicializando venda no servidor da Beblue. Aguarde..."));
    MensagemEspera::mostre(QStringLiteral("Comunicando com o servidor BeBlue, aguarde..."));
    if (!venda) venda = BeBlue_NovaVenda();
    if (!venda) throw ErroSistema(FalhaInicioResgate);
    venda->terminalId = QString::number(frmMain().NumeroPDV);
    venda->saleReference = QString::number(qAbs(chave));
    venda->metadata = QStringLiteral("null");
    venda->completed = false;
    // A second redemption on the same document takes the sale the first one opened.
    if (const auto linha = LeiaTransacaoPendenteBeBlue(chave, StatusPemuPendente)) {
        venda->saleId = linha->saleId;
        venda->status = linha->status.toUpper();
        venda->nsu = linha->nsu;
    }
    if (venda->status.toUpper() == QLatin1String("PENDING")) return;
    PosteVendaBeBlue(*venda);
    GraveTransacaoBeBlue(chave, venda->saleId, 0, StatusPemuPendente, venda->nsu);
}

void ResgateCashbackBeBlue(const RegCupom& cabecalho, int32_t sequencia, Valor valor, int32_t formaPg,
                           const QString& cpf, const QString& senha) {
    DocumentoCashback& d = documentoCashback();
    TBeBlueSale* venda = d.venda ? &*d.venda : BeBlue_NovaVenda();
    const int32_t chave = cabecalho.chave();
    InicieVendaBeBlue(chave, venda);
    if (!venda || venda->status.toUpper() != QLatin1String("PENDING")) throw ErroSistema(FalhaInicioResgate);
    if (venda->saleId.trimmed().isEmpty())
        throw ErroSistema(FalhaInicioResgate + QStringLiteral(", identificador da venda não foi retornado"));
    const bool dfe = DocumentoEletronicoBeBlue(cabecalho);
    if (!dfe) CarregueVendaCupomAbertoBeBlue(*venda, chave, valor);
    RegistrePagamentoBeBlue(venda, sequencia, valor, formaPg, ReturnSoDigitos(cpf), senha,
                            dfe || cabecalho.leia<"NUMERO_COO">() > 0);
}

bool CupomTemPagamentoBeBlue(const std::array<int32_t, 4>& formas) {
    for (const int32_t chave : formas) {
        RegFormaPagamento f;
        if (chave > 0 && ReturnFormaPagamento_ByIndex(chave, f) && formaCashback(f)) return true;
    }
    return false;
}

void CarregueVendaCupomBeBlue(TBeBlueSale& venda, int32_t chave) {
    const CabecalhoCupomBD c = leiaCabecalho(chave);
    venda.terminalId = QString::number(c.idCopia);
    venda.saleReference = QString::number(chave);
    venda.completed = true;
    if (!venda.info) venda.info.emplace();
    venda.info->netAmount = c.total;
    preenchaDocumento(*venda.info, chave, c, QStringLiteral("Falha ao ler informações do DFE na base de dados!"));
    CarreguePagamentosCupomBeBlue(venda, chave);
    CarregueProdutosCupomBeBlue(*venda.info, chave);
}

void CarreguePagamentosCupomBeBlue(TBeBlueSale& venda, int32_t chave) {
    if (!venda.info) venda.info.emplace();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select SEQ, FORMAPG_COD, FORMAPG_CODPEMU, VALOR from CUPOM_PGTO where "
                                "INDEXFIELD_CUPOM_MAIN = :CHAVE order by SEQ"));
    q->parametro("CHAVE", chave);
    if (!q->abra()) throw ErroSistema(QStringLiteral("Falha ao ler informações dos pagamentos do cupom na base de dados!"));
    if (q->eof())
        throw ErroSistema(
            QStringLiteral("Falha ao ler informações dos pagamentos do cupom na base de dados, registro não encontrado!"));
    int cashback = 0, outras = 0;
    for (; !q->eof(); q->proximo()) {
        const int32_t seq = q->campo(QStringLiteral("SEQ")).inteiro();
        const int32_t codigoPemu = q->campo(QStringLiteral("FORMAPG_CODPEMU")).inteiro();
        RegFormaPagamento f;
        const bool lida = ReturnFormaPagamento_ByCodigoPemu(codigoPemu, f);
        const bool ehCashback = opcoesBeBlue().FormaCashback != 0 && codigoPemu == opcoesBeBlue().FormaCashback;
        (ehCashback ? cashback : outras) += 1;
        if (IndicePagamentoBeBlue(*venda.info, seq) >= 0) continue;  // the redeemed line
        if (!lida)
            throw ErroSistema(QStringLiteral("Falha ao ler informações da forma de pagamento nº ") + QString::number(seq) +
                              QStringLiteral("\r\rCódigo PEMU: ") + QString::number(codigoPemu));
        TBeBlueSaleInfoPayment p;
        p.number = seq;
        p.amount = q->campo(QStringLiteral("VALOR")).valor();
        p.paymentReference = QString::number(q->campo(QStringLiteral("FORMAPG_COD")).inteiro()) + u'>' + QString::number(seq);
        p.status = QStringLiteral("FINALIZED");
        if (ehCashback) {
            p.type = QStringLiteral("cashback");
            p.brand = QStringLiteral("beblue");
        } else {
            const int tipo = f.leia<"TIPO">();
            if (tipo == 1 || tipo == 7) p.type = QStringLiteral("money");
            else if (tipo == 2 || tipo == 3) p.type = QStringLiteral("check");
            else if (FormaPagamentoCartao(tipo)) {
                const int operacao = f.leia<"OPERACAO">();
                if (operacao == 1) p.type = QStringLiteral("credit");
                else if (operacao == 2) p.type = QStringLiteral("debit");
            }
            const int64_t rede = f.leia<"CODIGOREDECARTAO">().parteInteira();
            if (rede == 1 || rede == 20002) p.brand = QStringLiteral("visa");
            else if (rede == 2 || rede == 20001) p.brand = QStringLiteral("master");
        }
        venda.info->payments << p;
    }
    venda.info->tipoOperacao = outras == 0 ? 0 : cashback > 0 ? 9 : 1;
}

void FinalizeVendaBeBlue(const RegCupom& cupom, TBeBlueSale* venda) {
    if (!venda)
        throw ErroSistema(QStringLiteral("Falha ao finalizar venda na beblue\r\r") + ConselhoBeBlue);
    try {
        if (!venda->info || DocumentoEletronicoBeBlue(cupom)) CarregueVendaCupomBeBlue(*venda, cupom.chave());
        else CarreguePagamentosCupomBeBlue(*venda, cupom.chave());
        if (venda->status.toUpper() != QLatin1String("PENDING")) return;
        const DocumentoCashback& d = documentoCashback();
        if (venda->info->taxId.trimmed().isEmpty()) venda->info->taxId = d.cpfCliente;
        venda->info->sellerTaxId = d.cpfVendedor;
        venda->info->netAmount = cupom.leia<"TOTAL">();
        MensagemEspera espera(QStringLiteral("Comunicando com o servidor BeBlue, aguarde..."));
        RegistreVendaBeBlue(*venda);
    } catch (const ErroSistema& e) {
        MostreFalhaBeBlue(e.mensagem());
    }
}

void CanceleVendaBeBlue(TBeBlueSale* venda) {
    if (!venda || venda->status.trimmed().isEmpty() || venda->status.toUpper() == QLatin1String("CANCELLED")) return;
    MensagemEspera espera(QStringLiteral("Comunicando com o servidor BeBlue, aguarde...\r\rCancelando venda..."));
    CanceleVendaServidorBeBlue(*venda, false);
}

void CanceleVendaBeBlueDoCupom(int32_t chaveCupom) {
    const auto linha = LeiaTransacaoCupomBeBlue(chaveCupom);
    if (!linha) return;
    TBeBlueSale venda;
    venda.storeKey = opcoesBeBlue().StoreKey;
    venda.saleId = linha->saleId;
    venda.status = linha->status.toUpper();
    venda.nsu = linha->nsu;
    CanceleVendaBeBlue(&venda);
    DocumentoCashback& d = documentoCashback();
    if (d.venda && d.venda->saleId == venda.saleId) d.venda->status = venda.status;
}

bool FinalizeVendasBeBluePendentes(bool mensagens) {
    if (!CashbackLigado()) return false;
    const auto linhas = LeiaTransacoesPendentesBeBlue();
    if (!linhas) return false;
    for (const TransacaoBeBlue& l : *linhas) {
        RegCupom cupom;
        // Another terminal's coupons are that terminal's to settle.
        if (l.cupomMainId <= 0 || !ReturnCupom_ByIndexField(cupom, l.cupomMainId)) continue;
        TBeBlueSale venda;
        venda.storeKey = opcoesBeBlue().StoreKey;
        // A coupon that cannot be read back stops the clean-up as a refused cancellation does:
        // nothing raised reaches the screens that start it.
        try {
            CarregueVendaCupomBeBlue(venda, l.cupomMainId);
            venda.saleId = l.saleId;
            venda.status = QStringLiteral("PENDING");
            venda.nsu = l.nsu;
            CanceleVendaServidorBeBlue(venda, true);
        } catch (const ErroSistema& e) {
            if (mensagens)
                TfrmMyTimerDialog::MostreDialogo(QString::fromLatin1(TituloBeBlue),
                                                 e.mensagem() + QStringLiteral("\r\rFalha ao finalizar transação \"") +
                                                     l.saleId +
                                                     QStringLiteral("\" pendente na Beblue! Entre em contato com a Pemu-Sistemas."),
                                                 bdOk, mrOk, 0, 0, 0);
            return false;
        }
    }
    return true;
}

void RegistreCashbackAposGravacao(const RegCupom& cupom) {
    if (!CashbackLigado()) return;
    const int32_t chave = cupom.chave();
    const int32_t aberto = -frmMain().NumeroPDV;
    TransfiraTransacaoPendenteCupom(chave, aberto);
    DocumentoCashback& d = documentoCashback();
    std::array<int32_t, 4> formas{};
    for (int i = 0; i < 4; ++i) formas[size_t(i)] = cupom.leia<"FORMAPG_COD">(i);
    if (!CupomTemPagamentoBeBlue(formas) && d.cpfCliente.trimmed().isEmpty()) return;
    try {
        if (!d.venda) BeBlue_NovaVenda();
        if (d.venda && d.venda->status.trimmed().isEmpty()) InicieVendaBeBlue(chave, &*d.venda);
        TransfiraTransacaoPendenteCupom(chave, aberto);
        if (d.venda && !d.venda->status.trimmed().isEmpty()) FinalizeVendaBeBlue(cupom, &*d.venda);
    } catch (const ErroSistema& e) {
        // The coupon stands: the sale left pending at the partner is cancelled by the clean-up.
        MostreFalhaBeBlue(e.mensagem());
    }
}
