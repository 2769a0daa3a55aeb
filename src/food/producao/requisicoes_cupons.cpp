// The kitchen tickets of sale coupons (requisitions and cancellations) and the cancellation
// tickets of account items. Each coupon ticket holds the items of one printer: a production screen
// prints the items of its own products on its printer; the print server one ticket per route.
#include "food/producao/requisicoes_contas.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/cupom_sql.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/regs_flags.h"
#include "data/transacao.h"
#include "food/producao/linhas_comanda.h"
#include "food/producao/ordens_producao.h"
#include "registry/employees/funcionarios.h"

#include <QMap>

namespace {

// Coupons posted longer ago than this are history, not orders.
constexpr int JanelaCupons = 3600;

const QString SessaoCancelamento = QStringLiteral("PRODUCAO_CANCELAMENTO");
const QString SessaoMonitor = QStringLiteral("MONITOR_PRODUCAO");

int digitosSenha() { return configSenhaPainel().digitos > 0 ? configSenhaPainel().digitos : 8; }

int32_t maiorCupom(const QString& filtro = {}) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    t->SomenteLeitura = true;
    q->definaSQL(QStringLiteral("SELECT MAX(INDEXFIELD) AS INDEXFIELD FROM CUPOM_MAIN") + filtro);
    if (!filtro.isEmpty()) q->parametro(QStringLiteral("DIA"), SubtraiaDiasDiaSerial(DataToDiaSerial(ReturnDataAtual()), 1));
    if (!BD().FB_OpenQuery(*q) || q->eof()) return 0;
    return q->campo(QStringLiteral("INDEXFIELD")).inteiro();
}

int32_t ultimoDeOntem() { return maiorCupom(QStringLiteral(" WHERE DATA <= :DIA")); }

// "(A, B)" of the coupon item's characteristics; empty for none.
QString caracteristicasItemCupom(int32_t cupom, int32_t item) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    t->SomenteLeitura = true;
    q->definaSQL(QStringLiteral("SELECT * FROM CUPOM_ITENS_CARPRO WHERE INDEXFIELD_CUPOM_MAIN=:CUPOM AND NUMERO_ITEM=:ITEM "
                                "ORDER BY CARACTERISTICA ASC"));
    q->parametro(QStringLiteral("CUPOM"), cupom);
    q->parametro(QStringLiteral("ITEM"), item);
    if (!BD().FB_OpenQuery(*q)) return {};
    QStringList lista;
    for (; !q->eof(); q->proximo()) {
        const QString c = q->campo(QStringLiteral("CARACTERISTICA")).texto().trimmed();
        if (!c.isEmpty() && c != u"0") lista << c;
    }
    return lista.isEmpty() ? QString() : u'(' + lista.join(QStringLiteral(", ")) + u')';
}

QStringList notasComanda(const QString& caracteristicas) {
    QStringList pedacos, linhas;
    QuebreTextoLinhas(caracteristicas, 38, pedacos);
    for (const QString& n : pedacos)
        if (!n.trimmed().isEmpty()) linhas << QString(10, u' ') + comanda::L(38, n);
    return linhas;
}

struct ItemCupom {
    int32_t numero = 0;
    Valor codigo, quantidade;
    QString descricao, caracteristicas;
};

struct Cupom {
    int32_t chave = 0;
    Valor postagem;
    int32_t senha = 0, vendedor = 0;
    QString cliente;
};

QList<ItemCupom> itensCupom(int32_t chave, bool& lidos) {
    QList<ItemCupom> itens;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    t->SomenteLeitura = true;
    q->definaSQL(QStringLiteral("select * from CUPOM_ITENS where INDEXFIELD_CUPOM_MAIN=:CUPOM and TIPOITEM=0 and "
                                "CANCELADO='F' order by NUMERO_ITEM asc"));
    q->parametro(QStringLiteral("CUPOM"), chave);
    lidos = BD().FB_OpenQuery(*q);
    for (; lidos && !q->eof(); q->proximo()) {
        ItemCupom i;
        i.numero = q->campo(QStringLiteral("NUMERO_ITEM")).inteiro();
        i.codigo = q->campo(QStringLiteral("PRODUTO_CODBARRAS")).valor();
        i.quantidade = q->campo(QStringLiteral("QUANTIDADE")).valor();
        i.descricao = q->campo(QStringLiteral("PRODUTO_FIGURACAO")).texto().trimmed();
        itens << i;
    }
    q->feche();
    for (ItemCupom& i : itens) i.caracteristicas = caracteristicasItemCupom(chave, i.numero);
    return itens;
}

}  // namespace

int32_t LeiaUltimaRequisicao() {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    t->SomenteLeitura = true;
    q->definaSQL(QStringLiteral("SELECT * FROM CONTREQCOZ WHERE MAQUINA=:MAQUINA"));
    q->parametro(QStringLiteral("MAQUINA"), MaquinaProducao());
    if (!BD().FB_OpenQuery(*q)) return -1;
    if (!q->eof()) {
        const int32_t marca = q->campo(QStringLiteral("ULT_INDEXFIELD")).inteiro();
        q->feche();
        // Never behind yesterday's last coupon.
        return std::max(marca, ultimoDeOntem());
    }
    q->feche();
    // A new machine starts at the newest coupon: it never prints old ones.
    const int32_t marca = maiorCupom();
    GraveUltimaRequisicao(marca);
    return marca;
}

int32_t LeiaUltimoCancelamento() {
    QString texto;
    REGS_LerValor(SessaoCancelamento, UpperCaseAcentuado(frmMain().NomeMaquina), {}, texto);
    int32_t marca = TextoToInteiro(texto);
    if (marca <= 0) {
        marca = maiorCupom();
        if (marca > 0) GraveUltimoCancelamento(marca);
    }
    return marca;
}

bool GraveUltimoCancelamento(int32_t indexField) {
    return REGS_GravarValor(SessaoCancelamento, UpperCaseAcentuado(frmMain().NomeMaquina), {}, QString::number(indexField));
}

int32_t LeiaUltimoCupomMonitor() {
    QString texto;
    REGS_LerValor(SessaoMonitor, UpperCaseAcentuado(frmMain().NomeMaquina), {}, texto);
    // Never behind yesterday's last coupon.
    int32_t marca = std::max(TextoToInteiro(texto), ultimoDeOntem());
    if (marca <= 0) {
        marca = maiorCupom();
        if (marca > 0) GraveUltimoCupomMonitor(marca);
    }
    return marca;
}

bool GraveUltimoCupomMonitor(int32_t indexField) {
    return REGS_GravarValor(SessaoMonitor, UpperCaseAcentuado(frmMain().NomeMaquina), {}, QString::number(indexField));
}

void SpoolerProducao::CalculeDiferencaRelogio() {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    t->SomenteLeitura = true;
    // The computer's own clock when the server's cannot be read.
    const Valor servidor = BD().FB_DataHoraServidor(*q);
    q->feche();
    DefinaRelogioServidor(servidor);
}

void SpoolerProducao::DefinaRelogioServidor(Valor servidor) {
    DiferencaRelogio = servidor - ReturnSegundosMonotonicos();
    relogioServidorLido_ = true;
}

Valor SpoolerProducao::ReturnSegundosServidor() const {
    // Before the first reading, the computer's own clock.
    return relogioServidorLido_ ? ReturnSegundosMonotonicos() + DiferencaRelogio : ReturnSegundosAgora();
}

QString SpoolerProducao::TextoStatus(CorStatus& cor) const {
    if (!StatusLinha.isEmpty()) {
        const QString texto = UpperCaseAcentuado(StatusLinha);
        cor = texto.startsWith(QLatin1String("ERRO")) ? CorStatus::Vermelho : CorStatus::Amarelo;
        return texto;
    }
    cor = CorStatus::Prata;
    QString data, hora;
    SegundosToDataHoraTextos(ReturnSegundosServidor(), data, hora);
    return MaquinaProducao() + QStringLiteral(" | ") + QString::number(UltimaRequisicao) + u',' +
           QString::number(UltimoCupomMonitor) + u',' + QString::number(UltimoCancelamento) +
           QStringLiteral(" | DATA/HORA SERVIDOR ") + (data + u' ' + hora).left(16) + u')';
}

bool CupomDeContaFood(int32_t indexField) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    t->SomenteLeitura = true;
    q->definaSQL(QStringLiteral("select INDEXFIELD from DOCAUX_MAIN where INDEXFIELD_CUPOM=:CUPOM"));
    q->parametro(QStringLiteral("CUPOM"), indexField);
    return BD().FB_OpenQuery(*q) && !q->eof();
}

namespace {

// The items of a coupon this station prints, by printer: the screen's own printer outside the
// print server (one group), else each route's address.
QMap<QString, QList<ItemCupom>> gruposPorImpressora(SpoolerProducao& s, const QList<ItemCupom>& itens) {
    QMap<QString, QList<ItemCupom>> grupos;
    for (const ItemCupom& i : itens) {
        if (!AdotaImpressorasDasRotas()) {
            if (s.ProdutoDaTela(i.codigo)) grupos[QString()] << i;
            continue;
        }
        QString modelo, endereco;
        if (s.ImpressoraDoProduto(i.codigo, modelo, endereco)) grupos[endereco.trimmed()] << i;
    }
    return grupos;
}

}  // namespace

void SpoolerProducao::ImprimaRequisicoesCupons() {
    if (!configSenhaPainel().ativa) return;
    if (!AdotaImpressorasDasRotas() && ProdutosDaTela.isEmpty()) {
        StatusLinha = QStringLiteral("Não existem produtos definidos para impressão nesta tela de produção.");
        return;
    }
    // A mark of 0 is a machine registered before the station's first coupon: every coupon is new.
    if (UltimaRequisicao <= 0) UltimaRequisicao = LeiaUltimaRequisicao();
    if (UltimaRequisicao < 0) {
        StatusLinha = QStringLiteral("Não foram encontradas novas requisições! Uma nova tentativa será feita em alguns segundos!");
        return;
    }
    StatusLinha = QStringLiteral("Buscando novas requisições (") + QString::number(UltimaRequisicao) + QStringLiteral(")...");
    QList<Cupom> cupons;
    {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        t->SomenteLeitura = true;
        q->definaSQL(QStringList{QStringLiteral("select INDEXFIELD, NUMERO_COO, IDCOPIA, CLIENTE_NOME, COD_CAIXA, VENDEDOR_COD, "
                                                "CLIENT_POST, SENHA_PAINEL"),
                                 QStringLiteral("from CUPOM_MAIN "),
                                 QStringLiteral("where INDEXFIELD>:MARCA and CANCELADO='F' and CLIENT_POST>0 "),
                                 QStringLiteral("  and SENHA_PAINEL > 0 "), QStringLiteral("order by INDEXFIELD asc")});
        q->parametro(QStringLiteral("MARCA"), UltimaRequisicao);
        if (!BD().FB_OpenQuery(*q)) return;
        for (; !q->eof(); q->proximo())
            cupons << Cupom{q->campo(QStringLiteral("INDEXFIELD")).inteiro(), q->campo(QStringLiteral("CLIENT_POST")).valor(),
                            q->campo(QStringLiteral("SENHA_PAINEL")).inteiro(), q->campo(QStringLiteral("VENDEDOR_COD")).inteiro(),
                            q->campo(QStringLiteral("CLIENTE_NOME")).texto().trimmed()};
    }
    const auto avance = [this](int32_t chave) {
        UltimaRequisicao = chave;
        GraveUltimaRequisicao(chave);
        impressos_.clear();
    };
    for (const Cupom& c : cupons) {
        if (ReturnSegundosServidor() - c.postagem > Valor::deInteiro(JanelaCupons) || CupomDeContaFood(c.chave)) {
            avance(c.chave);
            continue;
        }
        bool lidos = false;
        const QList<ItemCupom> itens = itensCupom(c.chave, lidos);
        if (!lidos) return;
        const QString senha = QStringLiteral("SENHA PAINEL: ") + comanda::Z(c.senha, digitosSenha());
        QString vendedor;
        ReturnNomeFuncionario_ByIndex(c.vendedor, vendedor);
        const QMap<QString, QList<ItemCupom>> grupos = gruposPorImpressora(*this, itens);
        for (auto g = grupos.cbegin(); g != grupos.cend(); ++g) {
            // A ticket of this coupon printed before a later one failed is not printed twice.
            if (impressos_.contains(g.key())) continue;
            QStringList linhas{QStringLiteral("@BOLD") + comanda::L(22, senha) + comanda::R(19, comanda::DataHora(ReturnSegundosServidor())), comanda::L(22, senha),
                               comanda::L(comanda::Largura, vendedor)};
            if (!c.cliente.isEmpty()) linhas << comanda::L(comanda::Largura, QStringLiteral("CLIENTE: ") + c.cliente);
            linhas << comanda::Traco() << comanda::Cabecalho() << comanda::Traco();
            for (const ItemCupom& i : g.value()) {
                ProdutoImpressoAqui(i.codigo);  // the print server adopts the group's printer
                linhas << QStringLiteral("@BOLD") + comanda::L(10, comanda::Qtd(i.quantidade)) + comanda::L(38, i.descricao);
                linhas << notasComanda(i.caracteristicas);
            }
            bool impresso = false;
            for (;;) {
                impresso = ImprimaComanda(linhas);
                if (impresso || frmMain().ModoServidorImpressao) break;
                if (!repitaImpressao(comanda::Z(c.senha, digitosSenha()), c.chave, linhas, false)) break;
            }
            // The mark stays before a coupon whose ticket did not print: the next cycle tries again.
            if (!impresso) return;
            Imprimiu = true;
            impressos_ << g.key();
        }
        avance(c.chave);
    }
    StatusLinha.clear();
}

void SpoolerProducao::ImprimaCancelamentosCupons() {
    if (!AdotaImpressorasDasRotas() && ProdutosDaTela.isEmpty()) return;
    if (UltimoCancelamento == 0) UltimoCancelamento = LeiaUltimoCancelamento();
    if (UltimoCancelamento < 1) return;
    StatusLinha = QStringLiteral("Buscando eventuais cancelamentos (") + QString::number(UltimoCancelamento) + QStringLiteral(")...");
    QList<int32_t> chaves;
    {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        t->SomenteLeitura = true;
        q->definaSQL(QStringLiteral("SELECT INDEXFIELD_CUPOM FROM CUPOM_CANCELADO WHERE INDEXFIELD_CUPOM>:MARCA ORDER BY "
                                    "INDEXFIELD_CUPOM ASC"));
        q->parametro(QStringLiteral("MARCA"), UltimoCancelamento);
        if (!BD().FB_OpenQuery(*q)) return;
        for (; !q->eof(); q->proximo()) chaves << q->campo(QStringLiteral("INDEXFIELD_CUPOM")).inteiro();
    }
    const auto avance = [this](int32_t chave) {
        UltimoCancelamento = chave;
        GraveUltimoCancelamento(chave);
        cancelamentosImpressos_.clear();
    };
    for (const int32_t chave : chaves) {
        Cupom c;
        int32_t origem = 0;
        {
            ConsultaPtr q;
            TransacaoPtr t;
            BD().FB_CriarQueryServer(q, t);
            t->SomenteLeitura = true;
            q->definaSQL(QStringLiteral("select INDEXFIELD, CLIENT_POST, NUMERO_COO, IDCOPIA, CLIENTE_NOME, COD_CAIXA, VENDEDOR_COD, "
                                        "CUPOM_ORIGEM, SENHA_PAINEL from CUPOM_MAIN where INDEXFIELD = :CUPOM"));
            q->parametro(QStringLiteral("CUPOM"), chave);
            if (!BD().FB_OpenQuery(*q) || q->eof()) continue;
            c = Cupom{chave, q->campo(QStringLiteral("CLIENT_POST")).valor(), q->campo(QStringLiteral("SENHA_PAINEL")).inteiro(),
                      q->campo(QStringLiteral("VENDEDOR_COD")).inteiro(), q->campo(QStringLiteral("CLIENTE_NOME")).texto().trimmed()};
            origem = q->campo(QStringLiteral("CUPOM_ORIGEM")).inteiro();
        }
        // A coupon of a consumption tab: its items' cancellation is the account's ticket.
        if (origem == 1) continue;
        if (ReturnSegundosServidor() - c.postagem > Valor::deInteiro(JanelaCupons)) {
            avance(chave);
            continue;
        }
        bool lidos = false;
        const QList<ItemCupom> itens = itensCupom(chave, lidos);
        if (!lidos) return;
        QString vendedor;
        ReturnNomeFuncionario_ByIndex(c.vendedor, vendedor);
        const QMap<QString, QList<ItemCupom>> grupos = gruposPorImpressora(*this, itens);
        for (auto g = grupos.cbegin(); g != grupos.cend(); ++g) {
            if (cancelamentosImpressos_.contains(g.key())) continue;
            QStringList linhas{comanda::Atencao(), comanda::Branco()};
            if (configSenhaPainel().ativa) linhas << comanda::L(22, QStringLiteral("SENHA PAINEL: ") + comanda::Z(c.senha, digitosSenha()));
            linhas << comanda::L(28, vendedor) + comanda::R(20, comanda::DataHora(ReturnSegundosAgora()));
            if (!c.cliente.isEmpty()) linhas << comanda::L(comanda::Largura, QStringLiteral("CLIENTE: ") + c.cliente);
            linhas << comanda::Igual() << comanda::Branco();
            for (const ItemCupom& i : g.value()) {
                ProdutoImpressoAqui(i.codigo);
                linhas << comanda::Pedacos(comanda::Qtd(i.quantidade) + QStringLiteral(" x ") + i.descricao) << comanda::Pedacos(i.caracteristicas) << comanda::Branco();
            }
            linhas << comanda::Branco() << comanda::Atencao();
            bool impresso = false;
            for (;;) {
                impresso = ImprimaComanda(linhas);
                if (impresso || frmMain().ModoServidorImpressao) break;
                if (!repitaImpressao(comanda::Z(c.senha, digitosSenha()), chave, linhas, true)) break;
            }
            if (!impresso) return;
            Imprimiu = true;
            cancelamentosImpressos_ << g.key();
        }
        avance(chave);
    }
    StatusLinha.clear();
}

void SpoolerProducao::ImprimaCancelamentosContas() {
    if (!AdotaImpressorasDasRotas() && ProdutosDaTela.isEmpty()) return;
    StatusLinha = QStringLiteral("Buscando eventuais cancelamentos de comandas...");
    struct Linha {
        int64_t conta;
        QString identificacao, rota;
        Valor alteracao, codigo, quantidade;
        int32_t vendedor, numero;
        QString descricao, caracteristica;
    };
    QList<Linha> lidas;
    {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        t->SomenteLeitura = true;
        q->definaSQL(QStringList{
            QStringLiteral("select DOCAUX_MAIN.INDEXFIELD,"), QStringLiteral("       DOCAUX_MAIN.IDENTIFICACAO,"),
            QStringLiteral("       DOCAUX_MAIN.DATAHORA_ULTIMA_ALTERACAO,"), QStringLiteral("       DOCAUX_ITENS.CODIGO_BARRAS,"),
            QStringLiteral("       DOCAUX_ITENS.VENDEDOR,"), QStringLiteral("       DOCAUX_ITENS.NUMERO_ITEM,"),
            QStringLiteral("       DOCAUX_ITENS.QUANTIDADE,"), QStringLiteral("       DOCAUX_ITENS.DESCRICAO_ITEM,"),
            QStringLiteral("       DOCAUX_ITENS.FOOD_CARACTERISTICA"), QStringLiteral("from DOCAUX_MAIN"),
            QStringLiteral("join DOCAUX_ITENS on DOCAUX_ITENS.INDEXFIELD = DOCAUX_MAIN.INDEXFIELD"),
            QStringLiteral("where DOCAUX_MAIN.TIPO = 0"), QStringLiteral("  and DOCAUX_ITENS.STATUS_ITEM = 9"),
            QStringLiteral("  and DOCAUX_ITENS.DATAHORA_IMPRESSAOCANCELAMENTO <= 0 "),
            QStringLiteral("order by DOCAUX_ITENS.DATAHORA_SEQUENCIA_PEDIDO,"), QStringLiteral("         DOCAUX_MAIN.INDEXFIELD,"),
            QStringLiteral("         DOCAUX_ITENS.VENDEDOR,"), QStringLiteral("         DOCAUX_ITENS.NUMERO_ITEM asc")});
        if (!BD().FB_OpenQuery(*q)) return;
        for (; !q->eof(); q->proximo()) {
            Linha l;
            l.conta = q->campo(QStringLiteral("INDEXFIELD")).inteiro64();
            l.identificacao = q->campo(QStringLiteral("IDENTIFICACAO")).texto().trimmed();
            l.alteracao = q->campo(QStringLiteral("DATAHORA_ULTIMA_ALTERACAO")).valor();
            l.codigo = q->campo(QStringLiteral("CODIGO_BARRAS")).valor();
            l.vendedor = q->campo(QStringLiteral("VENDEDOR")).inteiro();
            l.numero = q->campo(QStringLiteral("NUMERO_ITEM")).inteiro();
            l.quantidade = q->campo(QStringLiteral("QUANTIDADE")).valor();
            l.descricao = q->campo(QStringLiteral("DESCRICAO_ITEM")).texto().trimmed();
            l.caracteristica = q->campo(QStringLiteral("FOOD_CARACTERISTICA")).texto();
            QString modelo;
            ImpressoraDoProduto(l.codigo, modelo, l.rota);
            l.rota = l.rota.trimmed();
            lidas << l;
        }
    }
    qsizetype inicio = 0;
    while (inicio < lidas.size()) {
        qsizetype fim = inicio + 1;
        while (fim < lidas.size() && lidas[fim].rota == lidas[inicio].rota && lidas[fim].conta == lidas[inicio].conta &&
               lidas[fim].alteracao == lidas[inicio].alteracao)
            ++fim;
        const Linha& primeira = lidas[fim - 1];
        QStringList itens;
        QList<int32_t> numeros;
        for (qsizetype k = inicio; k < fim; ++k) {
            const Linha& l = lidas[k];
            if (!ProdutoImpressoAqui(l.codigo)) continue;
            numeros << l.numero;
            itens << comanda::Pedacos(comanda::Qtd(l.quantidade) + QStringLiteral(" x ") + l.descricao) << comanda::Pedacos(CaracteristicasFood(l.caracteristica))
                  << comanda::Branco();
        }
        inicio = fim;
        if (itens.isEmpty()) continue;
        QString vendedor;
        ReturnNomeFuncionario_ByCodigoPemu(primeira.vendedor, vendedor);
        QStringList linhas{comanda::Atencao(), comanda::Branco(), comanda::L(22, QStringLiteral("COMANDA: ") + comanda::Z(TextoToInteiro(primeira.identificacao), digitosSenha())),
                           comanda::L(28, vendedor) + comanda::R(20, comanda::DataHora(ReturnSegundosAgora())), comanda::Igual(), comanda::Branco()};
        linhas << itens << comanda::Branco() << comanda::Atencao();
        bool impresso = false;
        for (;;) {
            impresso = ImprimaComanda(linhas);
            if (impresso || frmMain().ModoServidorImpressao) break;
            if (!repitaImpressao(primeira.identificacao, primeira.conta, linhas, true)) break;
        }
        // Stamped once printed: a cancellation the kitchen never saw is tried again next cycle.
        if (!impresso) continue;
        Imprimiu = true;
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        if (!t->inicie()) continue;
        q->definaSQL(QStringLiteral("update DOCAUX_ITENS set DATAHORA_IMPRESSAOCANCELAMENTO = :AGORA where INDEXFIELD = :INDEXFIELD "
                                    "and NUMERO_ITEM = :NUMERO_ITEM"));
        bool ok = true;
        for (const int32_t n : numeros) {
            q->parametro(QStringLiteral("AGORA"), ReturnSegundosAgora().parteInteira());
            q->parametro(QStringLiteral("INDEXFIELD"), primeira.conta);
            q->parametro(QStringLiteral("NUMERO_ITEM"), n);
            ok = ok && q->execute();
        }
        if (!ok || !t->confirme()) t->desfaca();
    }
    StatusLinha.clear();
}

namespace {

struct CupomMonitor {
    int32_t chave = 0, senha = 0, vendedor = 0, status = 0;
    bool cancelado = false;
    Valor postagem, alteracao;
    QString cliente;
};

}  // namespace

void SpoolerProducao::BusqueComandasCupons(ProducaoComandas& producao) {
    if (ProdutosDaTela.isEmpty()) {
        StatusLinha = QStringLiteral("Não existem produtos definidos para impressão nesta tela de produção.");
        return;
    }
    if (UltimoCupomMonitor == 0) UltimoCupomMonitor = LeiaUltimoCupomMonitor();
    if (UltimoCupomMonitor <= 0) {
        StatusLinha = QStringLiteral("Não foram encontradas novas requisições! Uma nova tentativa será feita em alguns segundos!");
        return;
    }
    StatusLinha = QStringLiteral("Buscando novas requisições (") + QString::number(UltimoCupomMonitor) + QStringLiteral(")...");
    QList<CupomMonitor> cupons;
    {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        t->SomenteLeitura = true;
        q->definaSQL(QStringList{
            QStringLiteral("select CUPOM_MAIN.INDEXFIELD,"), QStringLiteral("       CUPOM_MAIN.CANCELADO,"),
            QStringLiteral("       CUPOM_MAIN.NUMERO_COO,"), QStringLiteral("       CUPOM_MAIN.IDCOPIA,"),
            QStringLiteral("       CUPOM_MAIN.CLIENTE_NOME,"), QStringLiteral("       CUPOM_MAIN.COD_CAIXA,"),
            QStringLiteral("       CUPOM_MAIN.VENDEDOR_COD,"), QStringLiteral("       CUPOM_MAIN.CLIENT_POST,"),
            QStringLiteral("       CUPOM_MAIN.SENHA_PAINEL,"), QStringLiteral("       CUPOM_MAIN.DATAHORA_ULTIMA_ALTERACAO,"),
            QStringLiteral("       CONTREQCOZ_STCOM.STATUS"), QStringLiteral("from CUPOM_MAIN"),
            QStringLiteral("left join CONTREQCOZ_STCOM on CONTREQCOZ_STCOM.INDEXFIELD = CUPOM_MAIN.INDEXFIELD"),
            QStringLiteral("where CONTREQCOZ_STCOM.STATUS <> 9"), QStringLiteral("  and CUPOM_MAIN.CUPOM_ORIGEM = 0"),
            QStringLiteral("  and CUPOM_MAIN.CLIENT_POST > 0"), QStringLiteral("order by CUPOM_MAIN.INDEXFIELD asc")});
        if (!BD().FB_OpenQuery(*q)) return;
        for (; !q->eof(); q->proximo()) {
            CupomMonitor c;
            c.chave = q->campo(QStringLiteral("INDEXFIELD")).inteiro();
            c.cancelado = q->campo(QStringLiteral("CANCELADO")).texto().trimmed() == u"T";
            c.cliente = q->campo(QStringLiteral("CLIENTE_NOME")).texto().trimmed();
            c.vendedor = q->campo(QStringLiteral("VENDEDOR_COD")).inteiro();
            c.postagem = q->campo(QStringLiteral("CLIENT_POST")).valor();
            c.senha = q->campo(QStringLiteral("SENHA_PAINEL")).inteiro();
            c.alteracao = q->campo(QStringLiteral("DATAHORA_ULTIMA_ALTERACAO")).valor();
            c.status = q->campo(QStringLiteral("STATUS")).inteiro();
            cupons << c;
        }
    }
    for (const CupomMonitor& c : cupons) {
        // A coupon without an order-call number is never an order.
        if (c.senha <= 0) continue;
        if (ReturnSegundosServidor() - c.postagem > Valor::deInteiro(JanelaCupons)) {
            UltimoCupomMonitor = c.chave;
            GraveUltimoCupomMonitor(c.chave);
            continue;
        }
        // Its items reached the monitor through the account. The requisition mark is the
        // requisition pass's own: moving it here could skip a ticket still waiting to print.
        if (CupomDeContaFood(c.chave)) continue;
        int indice = producao.Comandas.IndiceComanda(c.chave, c.postagem);
        if (indice >= 0) {
            TComanda& ordem = producao.Comandas.Comanda(indice);
            if (ordem.DataHoraUltimaAlteracao != c.alteracao) {
                ordem.Itens.clear();
                ordem.DataHoraUltimaAlteracao = c.alteracao;
                ordem.Redesenhar = true;
            }
        }
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        t->SomenteLeitura = true;
        q->definaSQL(QStringList{QStringLiteral("select CUPOM_ITENS.*"), QStringLiteral("from CUPOM_ITENS"),
                                 QStringLiteral("  left join CONTREQCOZ_STCOM on CONTREQCOZ_STCOM.INDEXFIELD = "
                                                "CUPOM_ITENS.INDEXFIELD_CUPOM_MAIN"),
                                 QStringLiteral("where CUPOM_ITENS.INDEXFIELD_CUPOM_MAIN = :CUPOM"),
                                 QStringLiteral("  and CUPOM_ITENS.TIPOITEM = 0"), QStringLiteral("  and CUPOM_ITENS.CANCELADO = 'F'"),
                                 QStringLiteral("  and ((CONTREQCOZ_STCOM.STATUS <> 9) OR (CONTREQCOZ_STCOM.STATUS is null))"),
                                 QStringLiteral("order by CUPOM_ITENS.NUMERO_ITEM asc")});
        q->parametro(QStringLiteral("CUPOM"), c.chave);
        if (!BD().FB_OpenQuery(*q)) continue;
        QList<TItemComanda> novos;
        for (; !q->eof(); q->proximo()) {
            if (!ProdutoDaTela(q->campo(QStringLiteral("PRODUTO_CODBARRAS")).valor())) continue;
            const int32_t numero = q->campo(QStringLiteral("NUMERO_ITEM")).inteiro();
            if (indice >= 0 && producao.Comandas.ItemComanda(indice, numero)) continue;
            TItemComanda item;
            item.IndexField = c.chave;
            item.Status = c.cancelado ? 9 : c.status;
            item.StatusProducao = q->campo(QStringLiteral("STATUS_PRODUCAO_ITEM")).inteiro();
            item.Descricao = q->campo(QStringLiteral("PRODUTO_FIGURACAO")).texto().trimmed();
            item.Quantidade = q->campo(QStringLiteral("QUANTIDADE")).valor();
            item.DataHoraPedido = c.postagem;
            item.NumeroItem = numero;
            item.Vendedor = c.vendedor;
            novos << item;
        }
        q->feche();
        // A coupon with nothing of this screen's is no order here: an empty panel could never close.
        if (indice < 0 && !novos.isEmpty()) {
            producao.Comandas.AdicioneComanda(c.chave, c.senha, c.cliente, 1, c.alteracao, c.postagem, c.vendedor,
                                              ReturnSegundosServidor());
            indice = producao.Comandas.quantidade() - 1;
        }
        for (TItemComanda& item : novos) {
            item.Caracteristicas = caracteristicasItemCupom(c.chave, item.NumeroItem);
            producao.Comandas.AdicioneItem(&producao.Comandas.Comanda(indice), item);
        }
        UltimoCupomMonitor = c.chave;
    }
    for (int i = 0; i < producao.Comandas.quantidade(); ++i)
        producao.Comandas.Comanda(i).Estado = CalculeEstadoComanda(producao.Comandas.Comanda(i));
    producao.Comandas.OrdeneComandas();
    StatusLinha.clear();
}
