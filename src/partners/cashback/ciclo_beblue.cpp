#include "partners/cashback/ciclo_beblue.h"

#include "common/calendario.h"
#include "common/desktop.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "coupon/fechamento_cupom.h"
#include "coupon/opn.h"
#include "coupon/venda_aberta.h"
#include "data/bd.h"
#include "data/frmsql.h"
#include "partners/cashback/cliente_beblue.h"
#include "partners/cashback/nota_beblue.h"
#include "partners/cashback/opcoes_beblue.h"
#include "partners/cashback/resgates_beblue.h"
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
    bool cancelado = false;
};

bool CupomNoServidor(int32_t chave) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select INDEXFIELD from CUPOM_MAIN where INDEXFIELD = :CHAVE"));
    q->parametro("CHAVE", chave);
    return q->abra() && !q->eof();
}

CabecalhoCupomBD leiaCabecalho(int32_t chave) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select INDEXFIELD, IDCOPIA, DATA, HORA, TOTAL, NUMERO_COO, NUMERO_CCF, CANCELADO from "
                                "CUPOM_MAIN where INDEXFIELD = :CHAVE"));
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
    c.cancelado = q->campo(QStringLiteral("CANCELADO")).texto().trimmed().toUpper() == QLatin1String("T");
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
        if (cashback) {
            // Noted before the partner hears of it: a sale left pending by a stop is registered
            // later under the customer who redeemed.
            const DocumentoCashback& d = documentoCashback();
            if (!AnoteCPFsVendaBeBlue(venda->saleId, {d.cpfCliente.isEmpty() ? cpf : d.cpfCliente, d.cpfVendedor}))
                throw ErroSistema(FalhaInicioResgate + QStringLiteral(", erro ao salvar pagamentos no banco de dados PEMU"));
            // The payment too: an answer that never comes leaves the partner maybe holding it, and
            // nothing sends it again, drops its line or registers the sale before that is settled.
            PagamentoTabelaBeBlue enviado;
            enviado.saleId = venda->saleId;
            enviado.formaPg = formaPg;
            enviado.status = QString::fromLatin1(StatusPagamentoEnviadoBeBlue);
            enviado.tipo = p.type;
            enviado.valor = valor;
            enviado.seq = sequencia;
            if (!gravavel || !GravePagamentoBeBlue(enviado))
                throw ErroSistema(FalhaInicioResgate + QStringLiteral(", erro ao salvar pagamentos no banco de dados PEMU"));
            try {
                PostePagamentoBeBlue(*venda, p);
            } catch (const RecusaBeBlue&) {
                ApaguePagamentoBeBlue(venda->saleId, sequencia);
                throw;
            }
            PassoFechamento("cashback resgatado");
        }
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
        PassoFechamento("cashback gravado");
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
    // A second redemption on the same document takes the sale the first one opened. Under the
    // open document's key only a sale noted for this open sale is: one an earlier document left
    // (a till stopped) is never this one's, and the clean-up settles it.
    std::optional<TransacaoBeBlue> pendente;
    if (chave > 0) {
        pendente = LeiaTransacaoPendenteBeBlue(chave, StatusPemuPendente);
    } else if (const auto linhas = LeiaTransacoesPendentesBeBlue()) {
        const int32_t vendaAberta = IdentificadorVendaAberta();
        for (const TransacaoBeBlue& l : *linhas) {
            CPFsVendaBeBlue cpfs;
            if (l.cupomMainId == chave && LeiaCPFsVendaBeBlue(l.saleId, cpfs) && cpfs.vendaAberta == vendaAberta) pendente = l;
        }
    }
    if (pendente) {
        venda->saleId = pendente->saleId;
        venda->status = pendente->status.toUpper();
        venda->nsu = pendente->nsu;
    }
    if (venda->status.toUpper() == QLatin1String("PENDING")) return;
    PosteVendaBeBlue(*venda);
    const DocumentoCashback& d = documentoCashback();
    TransacaoBeBlue dono;
    const int32_t gravada = GraveTransacaoBeBlue(chave, venda->saleId, 0, StatusPemuPendente, venda->nsu, &dono);
    if (gravada == SaleIdDeOutraVendaBeBlue) {
        // The partner answered a new sale with an id it gave before: that sale is another
        // document's, never this one's, and nothing is done to it from here.
        const QString id = venda->saleId;
        venda->saleId.clear();
        venda->status.clear();
        venda->nsu.clear();
        const QString texto = FalhaInicioResgate + QStringLiteral(", o servidor respondeu com o identificador \"") + id +
                              QStringLiteral("\", que já pertence a outra venda (") +
                              (dono.cupomMainId > 0 ? QStringLiteral("cupom de chave ") + QString::number(dono.cupomMainId)
                                                    : QStringLiteral("venda aberta do terminal ") +
                                                          QString::number(-dono.cupomMainId)) +
                              QStringLiteral("). Nenhuma venda foi aberta para este documento.");
        frmMain().SystemLog(QStringLiteral("BEBLUE: ") + texto);
        throw ErroSistema(texto);
    }
    // A sale the station cannot mirror would be one nobody settles: it goes at once, before anything
    // is redeemed on it.
    if (gravada <= 0 || !AnoteCPFsVendaBeBlue(venda->saleId, {d.cpfCliente, d.cpfVendedor})) {
        try {
            CanceleVendaServidorBeBlue(*venda, false);
        } catch (const ErroSistema& e) {
            frmMain().SystemLog(QStringLiteral("BEBLUE: venda ") + venda->saleId + QStringLiteral(" não cancelada: ") +
                                e.mensagem());
        }
        throw ErroSistema(FalhaInicioResgate + QStringLiteral(", erro ao salvar pagamentos no banco de dados PEMU"));
    }
    PassoFechamento("cashback venda aberta");
}

void ResgateCashbackBeBlue(const RegCupom& cabecalho, int32_t sequencia, Valor valor, int32_t formaPg,
                           const QString& cpf, const QString& senha) {
    DocumentoCashback& d = documentoCashback();
    TBeBlueSale* venda = d.venda ? &*d.venda : BeBlue_NovaVenda();
    const int32_t chave = cabecalho.chave();
    if (venda) AcerteResgatesSemRespostaBeBlue(*venda);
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

namespace {

// The closing registers what the partner holds: a sale holding cashback the stored coupon has no
// line for is cancelled there first (the customer's cashback back) and, for an identified customer,
// a new sale of the coupon takes its place. False when nothing more is to be registered. Raises.
bool AcerteResgateForaDoCupomBeBlue(const RegCupom& cupom, TBeBlueSale& venda) {
    const auto fora = ResgateForaDoCupomBeBlue(venda.saleId, cupom.chave());
    if (!fora)
        throw ErroSistema(QStringLiteral("Falha ao ler os pagamentos da venda \"") + venda.saleId +
                          QStringLiteral("\" da Beblue no banco de dados PEMU: ela fica pendente."));
    if (fora->bruto() == 0) return true;
    const QString inicio = QStringLiteral("A venda \"") + venda.saleId + QStringLiteral("\" da Beblue tinha R$ ") +
                           ValorToTextoMilhar(2, *fora) + QStringLiteral(" de cashback resgatado que o cupom ") +
                           QString::number(cupom.leia<"NUMERO_COO">()) + QStringLiteral(" não tem");
    std::array<int32_t, 4> formas{};
    for (int i = 0; i < 4; ++i) formas[size_t(i)] = cupom.leia<"FORMAPG_COD">(i);
    if (CupomTemPagamentoBeBlue(formas)) {
        // Cancelling would take back the redemption the coupon does carry.
        AviseAcertoBeBlue(true, inicio + QStringLiteral(": ela é registrada com o cupom. Confira o saldo do cliente na Beblue."));
        return true;
    }
    try {
        DesfacaVendaBeBlue(venda, false);
    } catch (const ErroSistema& e) {
        throw ErroSistema(inicio + QStringLiteral(" e não pôde ser cancelada agora (") + e.mensagem() +
                          QStringLiteral("): ela fica pendente e será cancelada na próxima limpeza."));
    }
    AviseAcertoBeBlue(true, inicio + QStringLiteral(": foi CANCELADA na Beblue e o cashback voltou ao saldo do cliente."));
    const DocumentoCashback& d = documentoCashback();
    if (d.cpfCliente.trimmed().isEmpty()) return false;
    venda = TBeBlueSale();
    venda.storeKey = opcoesBeBlue().StoreKey;
    InicieVendaBeBlue(cupom.chave(), &venda);
    CarregueVendaCupomBeBlue(venda, cupom.chave());
    return true;
}

}  // namespace

void FinalizeVendaBeBlue(const RegCupom& cupom, TBeBlueSale* venda) {
    if (!venda)
        throw ErroSistema(QStringLiteral("Falha ao finalizar venda na beblue\r\r") + ConselhoBeBlue);
    try {
        if (!venda->info || DocumentoEletronicoBeBlue(cupom)) CarregueVendaCupomBeBlue(*venda, cupom.chave());
        else CarreguePagamentosCupomBeBlue(*venda, cupom.chave());
        if (venda->status.toUpper() != QLatin1String("PENDING")) return;
        const DocumentoCashback& d = documentoCashback();
        if (!AcerteResgateForaDoCupomBeBlue(cupom, *venda)) return;
        if (venda->info->taxId.trimmed().isEmpty()) venda->info->taxId = d.cpfCliente;
        venda->info->sellerTaxId = d.cpfVendedor;
        venda->info->netAmount = cupom.leia<"TOTAL">();
        // A registration the partner leaves unanswered is made again by the clean-up, with these.
        AnoteCPFsVendaBeBlue(venda->saleId, {venda->info->taxId, venda->info->sellerTaxId});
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

namespace {

// The cashback redeemed on the sale as the station mirrored it.
Valor CashbackResgatadoBeBlue(int32_t indexField) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select VALOR from BEBLUE_TRANSACOES_PGTOS where BEBLUE_TRANSACOES_MAIN_ID = :MAIN"));
    q->parametro("MAIN", indexField);
    Valor total;
    if (!q->abra()) return total;
    for (; !q->eof(); q->proximo()) total += q->campo(QStringLiteral("VALOR")).valor();
    return total;
}

// The coupon's payment lines hold the cashback form.
bool CupomComLinhaCashback(const TBeBlueSale& venda) {
    if (!venda.info) return false;
    for (const TBeBlueSaleInfoPayment& p : venda.info->payments)
        if (p.type == QLatin1String("cashback")) return true;
    return false;
}

// A redemption the station did not get to mirror is not known by its amount.
QString textoResgate(Valor resgatado) {
    return resgatado.bruto() > 0 ? QStringLiteral("O cashback de R$ ") + ValorToTextoMilhar(2, resgatado)
                                 : QStringLiteral("Qualquer cashback");
}

// A sale whose document was not stored goes at the partner: what the customer redeemed on it goes
// back to his balance.
void CanceleVendaNaoGravadaBeBlue(const TransacaoBeBlue& l, bool mensagens) {
    TBeBlueSale venda;
    venda.storeKey = opcoesBeBlue().StoreKey;
    venda.saleId = l.saleId;
    venda.status = QStringLiteral("PENDING");
    venda.nsu = l.nsu;
    DesfacaVendaBeBlue(venda, true);
    const Valor resgatado = CashbackResgatadoBeBlue(l.indexField);
    AviseAcertoBeBlue(mensagens, QStringLiteral("A venda \"") + l.saleId +
                                     QStringLiteral("\" da Beblue, de um cupom que não foi gravado, foi CANCELADA.\r\r") +
                                     textoResgate(resgatado) +
                                     QStringLiteral(" resgatado nela voltou ao saldo do cliente: receba o valor por outra forma."));
}

// A sale whose coupon is stored: registered with the coupon when it stands and the customer is
// known; cancelled when the coupon was cancelled or (nothing redeemed) the customer is unknown.
// Raises on a failure; false when it stays pending for a reason the partner cannot mend.
bool AcerteVendaGravadaBeBlue(const TransacaoBeBlue& l, bool mensagens) {
    TBeBlueSale venda;
    venda.storeKey = opcoesBeBlue().StoreKey;
    CarregueVendaCupomBeBlue(venda, l.cupomMainId);
    venda.saleId = l.saleId;
    venda.status = QStringLiteral("PENDING");
    venda.nsu = l.nsu;
    const CabecalhoCupomBD c = leiaCabecalho(l.cupomMainId);
    CPFsVendaBeBlue cpfs;
    const bool conhecido = LeiaCPFsVendaBeBlue(l.saleId, cpfs) && !cpfs.cliente.trimmed().isEmpty();
    const bool resgate = CupomComLinhaCashback(venda);
    // What the partner may hold that the coupon does not carry is never registered with it.
    const auto fora = ResgateForaDoCupomBeBlue(l.saleId, l.cupomMainId);
    if (!fora) return false;
    if (fora->bruto() > 0 && !resgate && !c.cancelado) {
        DesfacaVendaBeBlue(venda, true);
        AviseAcertoBeBlue(mensagens, QStringLiteral("A venda \"") + l.saleId + QStringLiteral("\" da Beblue, do cupom ") +
                                         QString::number(c.coo) + QStringLiteral(", tinha R$ ") + ValorToTextoMilhar(2, *fora) +
                                         QStringLiteral(" de cashback resgatado que o cupom não tem: foi CANCELADA e o "
                                                        "cashback voltou ao saldo do cliente."));
        return true;
    }
    if (c.cancelado || (!conhecido && !resgate)) {
        DesfacaVendaBeBlue(venda, true);
        if (resgate)
            AviseAcertoBeBlue(mensagens, QStringLiteral("A venda \"") + l.saleId + QStringLiteral("\" da Beblue, do cupom ") +
                                             QString::number(c.coo) +
                                             QStringLiteral(" cancelado, foi CANCELADA: o cashback resgatado voltou ao saldo do cliente."));
        return true;
    }
    // The redemption stands with the stored coupon: the partner is told the sale, never undone.
    if (!conhecido) {
        AviseAcertoBeBlue(mensagens, QStringLiteral("A venda \"") + l.saleId + QStringLiteral("\" da Beblue, do cupom ") +
                                         QString::number(c.coo) +
                                         QStringLiteral(", tem cashback resgatado e o CPF do cliente não foi encontrado neste "
                                                        "terminal: ela continua pendente. Entre em contato com a Pemu-Sistemas."));
        return false;
    }
    venda.info->taxId = cpfs.cliente;
    venda.info->sellerTaxId = cpfs.vendedor;
    RegistreVendaBeBlue(venda);
    if (resgate)
        AviseAcertoBeBlue(mensagens, QStringLiteral("A venda \"") + l.saleId + QStringLiteral("\" da Beblue, do cupom ") +
                                         QString::number(c.coo) +
                                         QStringLiteral(", foi REGISTRADA na Beblue: o cashback resgatado pelo cliente fica com o "
                                                        "cupom gravado."));
    return true;
}

}  // namespace

bool FinalizeVendasBeBluePendentes(bool mensagens) {
    if (!CashbackLigado()) return false;
    const auto linhas = LeiaTransacoesPendentesBeBlue();
    if (!linhas) return false;
    const DocumentoCashback& d = documentoCashback();
    bool todas = true;
    std::optional<bool> documentoAberto;
    std::optional<int64_t> servidorAgora;
    for (const TransacaoBeBlue& l : *linhas) {
        if (l.cupomMainId <= 0) {
            // An open document's key: another terminal's is that terminal's to settle; this
            // terminal's belongs to the sale the screen holds, or to the open sale a stop left (its
            // recovery stores it or cancels it first); any other was left by an earlier document.
            if (l.cupomMainId != -frmMain().NumeroPDV || (d.venda && d.venda->saleId == l.saleId)) continue;
            if (!documentoAberto) {
                RegCupom c;
                QVector<RegCupomProduto> itens;
                const LeituraDocumentoAberto lido = OPN_LeiaDocumentoAberto(c, itens);
                if (lido == LeituraDocumentoAberto::Erro) return false;
                documentoAberto = lido == LeituraDocumentoAberto::Encontrado;
            }
            CPFsVendaBeBlue cpfs;
            const bool daVendaAberta = LeiaCPFsVendaBeBlue(l.saleId, cpfs) ? cpfs.vendaAberta == IdentificadorVendaAberta() : true;
            if (*documentoAberto && daVendaAberta) continue;
        } else {
            RegCupom cupom;
            // Another terminal's sale is that terminal's to settle at first; once old, any till takes
            // it over, so a retired till leaves none pending at the partner.
            // Its age is on the database server's clock, which stamped it; unread, it stays young.
            if (!ReturnCupom_ByIndexField(cupom, l.cupomMainId)) {
                if (!servidorAgora) {
                    const QDateTime m = BD().FB_MomentoServidor();
                    servidorAgora = m.isValid() ? MomentoToSegundos(m.date(), m.time()).parteInteira() : -1;
                }
                if (*servidorAgora < 0 || *servidorAgora - l.criadoEm < IdadeVendaPendenteOutroTerminal ||
                    !CupomNoServidor(l.cupomMainId))
                    continue;
            }
        }
        // A coupon that cannot be read back stops the clean-up as a refused call does: nothing
        // raised reaches the screens that start it.
        try {
            if (l.cupomMainId <= 0) CanceleVendaNaoGravadaBeBlue(l, mensagens);
            else if (!AcerteVendaGravadaBeBlue(l, mensagens)) todas = false;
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
    return todas;
}

void TransfiraVendaBeBlueDaVendaAberta(int32_t chaveCupom) {
    if (!CashbackLigado() || chaveCupom <= 0) return;
    const auto linhas = LeiaTransacoesPendentesBeBlue();
    if (!linhas) return;
    const int32_t aberto = -frmMain().NumeroPDV;
    const int32_t venda = IdentificadorVendaAberta();
    for (const TransacaoBeBlue& l : *linhas) {
        CPFsVendaBeBlue cpfs;
        if (l.cupomMainId == aberto && LeiaCPFsVendaBeBlue(l.saleId, cpfs) && cpfs.vendaAberta == venda)
            TransfiraTransacaoPendenteCupom(chaveCupom, aberto, l.saleId);
    }
}

void RegistreCashbackAposGravacao(const RegCupom& cupom) {
    if (!CashbackLigado()) return;
    const int32_t chave = cupom.chave();
    const int32_t aberto = -frmMain().NumeroPDV;
    DocumentoCashback& d = documentoCashback();
    // Only this document's own sale: another left under the open key is the clean-up's.
    if (d.venda) TransfiraTransacaoPendenteCupom(chave, aberto, d.venda->saleId);
    std::array<int32_t, 4> formas{};
    for (int i = 0; i < 4; ++i) formas[size_t(i)] = cupom.leia<"FORMAPG_COD">(i);
    if (!CupomTemPagamentoBeBlue(formas) && d.cpfCliente.trimmed().isEmpty()) return;
    try {
        if (!d.venda) BeBlue_NovaVenda();
        if (d.venda && d.venda->status.trimmed().isEmpty()) InicieVendaBeBlue(chave, &*d.venda);
        if (d.venda) TransfiraTransacaoPendenteCupom(chave, aberto, d.venda->saleId);
        if (d.venda && !d.venda->status.trimmed().isEmpty()) FinalizeVendaBeBlue(cupom, &*d.venda);
    } catch (const ErroSistema& e) {
        // The coupon stands: the sale left pending at the partner is cancelled by the clean-up.
        MostreFalhaBeBlue(e.mensagem());
    }
}
