#include "sales/config_vendas.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/valores.h"
#include "common/opcoes_retaguarda.h"

#include <algorithm>

namespace {

constexpr const char* SecaoVendas = "Modulo de Vendas - Configuracoes";
constexpr const char* SecaoRecursos = "Modulo de Vendas - Recursos Adicionais";
constexpr const char* SecaoECF = "Impressora Fiscal - Configuracoes";
constexpr const char* SecaoGerais = "Sistema - Configuracoes Gerais";
constexpr const char* SecaoAcessibilidade = "Sistema - Opcoes de Acessibilidade";
constexpr const char* SecaoProtecao = "Sistema - Protecao de Tela";
constexpr const char* SecaoEstoque = "Estoque e Saldo";

constexpr const char* ChaveTotalPorValor =
    "Informar total da venda ao inves da quantidade para produtos fracionados cadastrados com a unidade de medida ";

class Leitor {
public:
    explicit Leitor(const QStringList& config) : config_(config) {}
    QString texto(const char* secao, const QString& chave) const {
        return LeiaINI(QString::fromLatin1(secao), chave, config_);
    }
    // "S" on, "N" off; anything else keeps the default.
    bool chave(const char* secao, const char* nome, bool padrao) const {
        const QString v = texto(secao, QString::fromUtf8(nome));
        return v.startsWith('S') ? true : v.startsWith('N') ? false : padrao;
    }
    int inteiro(const char* secao, const char* nome, int padrao) const {
        const QString v = texto(secao, QString::fromUtf8(nome));
        return v.isEmpty() ? padrao : TextoToInteiro(v);
    }

private:
    const QStringList& config_;
};

}  // namespace

ConfigVendas LeiaConfigVendas(const QStringList& config) {
    const Leitor l(config);
    ConfigVendas c;
    c.QEVO_Ativa = frmMain().Config.LeituraBombasAtiva;

    c.SomenteLeitorCodigoBarras = l.chave(SecaoVendas, "Venda Obrigatoria atraves do leitor de codigo de barras", false);
    c.PermitirVendaDeApenasUmTipoDeProduto = l.chave(SecaoVendas, "Permitir venda de apenas um tipo de produto no CF", false);
    c.PermitirRepeticaoDeProdutoNoCF = l.chave(SecaoVendas, "Permitir repeticao de produtos no mesmo CF", true);
    c.BloquearVendaCombustiveis = l.chave(SecaoVendas, "Bloquear venda de combustiveis nos caixas", false);
    c.PermitirVendaFracionadaUnidade = l.chave(SecaoVendas, "PermitirVendaFracionada_Unidade", false);
    c.ExigirVendedorPorItem = l.chave(SecaoVendas, "Exigir identificacao do vendedor a cada ITEM vendido no PDV", false);
    c.ExibirVendedorItemNaLista = l.chave(SecaoVendas, "Exibir vendedor do ITEM na lista de items do cupom fiscal", false);
    c.RegistrarResponsavelComoVendedor = l.chave(SecaoVendas, "Registrar responsavel do caixa como vendedor padrao", false);
    const QString descAcres = l.texto(SecaoVendas, QStringLiteral("DescontoAcrescimoFimCupom"));
    c.DescontoAcrescimoFimCupom = descAcres.startsWith('S') ? 2 : descAcres.startsWith('C') ? 1 : 0;
    c.VenderUmaUnidade = l.chave(SecaoRecursos, "VenderUmaUnidadeQuandoInformadoCodigoDeVenda", false);

    c.BloquearVendaMaisDeUmTipoDeCombustivel =
        l.chave(SecaoECF, "BLOQUEAR a venda de mais de um tipo de combustivel no cupom fiscal", false);
    c.LerSubTotalDoCupomDaImpressoraFiscal = l.chave(SecaoECF, "LerSubTotalDoCupomDaImpressoraFiscal", false);
    c.ImprimirDescontoItem = l.chave(SecaoECF, "ImprimirDescontoItem", true);
    c.ImprimirAcrescimoItem = l.chave(SecaoECF, "ImprimirAcrescimoItem", true);
    c.ImprimirUnidadeMedida = l.chave(SecaoECF, "ImprimirUnidadeMedida", true);
    c.ImprimirDescontoPrecoEspecial = l.chave(
        SecaoECF,
        "Imprimir o valor do desconto no cupom fiscal para clientes que possuírem tabela de preço especial previamente definida",
        true);
    c.ImprimirAcrescimoPrecoEspecial = l.chave(
        SecaoECF,
        "Imprimir o valor do acréscimo no cupom fiscal para clientes que possuírem tabela de preço especial previamente definida",
        true);
    c.EnviarAliquotaPorValor = l.chave(SecaoECF, "EnviarAliquotaPorValor", false);
    // The key of the other kinds has two blanks after "quantidade", as the settings form wrote it.
    const auto porValor = [&](const char* unidade) {
        QString chave = QString::fromLatin1(ChaveTotalPorValor);
        if (qstrcmp(unidade, "OUTRA") == 0) chave.replace("quantidade ", "quantidade  ");
        return l.texto(SecaoECF, chave + '"' + QString::fromLatin1(unidade) + '"').startsWith('S');
    };
    c.TotalEmVezDeQuantidadeLitro = porValor("LITRO");
    c.TotalEmVezDeQuantidadeMetro = porValor("METRO");
    c.TotalEmVezDeQuantidadeQuilo = porValor("QUILOGRAMA");
    c.TotalEmVezDeQuantidadeOutra = porValor("OUTRA");
    const int maximo = l.inteiro(SecaoECF, "Numero maximo de abastecimentos por cupom fiscal", 300);
    c.NumeroMaximoAbastecimentos = maximo >= 1 && maximo <= 300 ? maximo : 300;

    c.AutorizarVendaAlta = l.chave(SecaoGerais, "AutorizarVendaAlta", false);
    c.ValorVendaAlta = TextoToValor(l.texto(SecaoGerais, QStringLiteral("ValorVenda_Alta")));

    c.SenhaCancelamentoItem = l.chave(SecaoAcessibilidade, "Pedir senha para cancelamento de item no cupom fiscal", false);
    c.BloquearVendedorDiferenteResponsavel =
        l.chave(SecaoAcessibilidade, "Bloquear login de usuário na tela de venda diferente do responsável pelo caixa", false);
    c.ExigirIdentificacaoOperador = l.chave(
        SecaoAcessibilidade, "Exigir identificacao do operador ao acessar a tela principal de vendas do PDV", false);

    c.ScreenSaverAtivo = l.chave(SecaoProtecao, "ScreenSaver_Ativo", false);
    c.ScreenSaverTempoInatividade = std::max(1, l.inteiro(SecaoProtecao, "ScreenSaver_TempoInatividade", 300));

    c.UtilizarControleDeEstoqueNaPista =
        frmMain().ModoDFe() || l.chave(SecaoEstoque, "UtilizarControleDeEstoqueNaPista", true);
    c.PossibilitarVendaDeProdutosSemEstoque = l.chave(SecaoEstoque, "PossibilitarVendaDeProdutosSemEstoque", true);
    c.SolicitarSenhaParaVendaProdutosSemEstoque =
        l.chave(SecaoEstoque, "SolicitarSenhaParaVendaProdutosSemEstoque", false);

    c.GavetaLigadaECF = l.chave(SecaoECF, "Gaveta ligada ao ECF", false);
    return c;
}

ConfigVendas& configVendas() {
    static ConfigVendas c;
    return c;
}

void LeiaOpcoesRetaguardaVendas(ConfigVendas& c, const QStringList& gerais, const QStringList& formas,
                                const QStringList& bicosSemPrecoEspecial) {
    const auto valor = [](const QStringList& linhas, const char* chave) {
        const QString k = QString::fromLatin1(chave);
        for (const QString& l : linhas)
            if (l.startsWith(k, Qt::CaseInsensitive)) return l.mid(k.size()).trimmed();
        return QString();
    };
    const auto ligado = [&](const QStringList& linhas, const char* chave) {
        return valor(linhas, chave).startsWith(u'T', Qt::CaseInsensitive);
    };
    bool numero = false;
    const int conflito = valor(gerais, "OP89_ConflitoKitProduto=").toInt(&numero);
    c.ConflitoKitProduto = numero && conflito >= 0 && conflito <= 0x7FFF ? conflito : 0;
    c.PrecoVendaCombustivelComTabela = ligado(gerais, "OP19_AtivarPrecoVendaDoCombustivelQuandoTabelaPrecoEspecial=");
    c.IdentificarFormaPagamentoNaAbertura = ligado(formas, "OP33_IdentificarFormaDePagamentoNaAberturaDoCupom=");
    c.ObrigarSelecaoFormaPagamento = ligado(formas, "OP33_ObrigarSelecaoDaFormaPGParaEmissaoDeCupom=");
    c.BicosSemPrecoEspecial.clear();
    for (const QString& l : bicosSemPrecoEspecial)
        if (!l.trimmed().isEmpty()) c.BicosSemPrecoEspecial << l.trimmed();
}

bool CarregueConfigVendas() {
    QStringList config;
    const bool lido = CarregueINI(ArquivoConfigINI(), config);
    ConfigVendas c = LeiaConfigVendas(lido ? config : QStringList());
    const EstadoMain& e = frmMain();
    QStringList bicos;
    if (!e.PastaDados.isEmpty() && !CarregueArquivoTexto(encontreArquivo(e.PastaDados, QStringLiteral("WC616962.PEMU")), bicos))
        bicos.clear();
    LeiaOpcoesRetaguardaVendas(c, LinhasOpcoesRetaguarda(QStringLiteral("WC6169779.PEMU")),
                               LinhasOpcoesRetaguarda(QStringLiteral("WC6169033.PEMU")), bicos);
    configVendas() = c;
    return lido;
}

ConfigEmissaoAutomatica::ConfigEmissaoAutomatica() {
    ConfigVendas& c = configVendas();
    umTipo_ = c.PermitirVendaDeApenasUmTipoDeProduto;
    repeticao_ = c.PermitirRepeticaoDeProdutoNoCF;
    automacao_ = c.QEVO_Ativa;
    c.PermitirVendaDeApenasUmTipoDeProduto = false;
    c.PermitirRepeticaoDeProdutoNoCF = true;
    c.QEVO_Ativa = false;
}

ConfigEmissaoAutomatica::~ConfigEmissaoAutomatica() {
    ConfigVendas& c = configVendas();
    c.PermitirVendaDeApenasUmTipoDeProduto = umTipo_;
    c.PermitirRepeticaoDeProdutoNoCF = repeticao_;
    c.QEVO_Ativa = automacao_;
}
