#include "reports/forms/relatorio_venda_porfunc.h"

#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/texto.h"
#include "reports/formatos.h"
#include "reports/forms/selecao_multipla.h"
#include "reports/vendas_funcionario.h"

#include <QPointer>

namespace {

const QString Todos = QStringLiteral("(TODOS)");
const QString ChaveNaoFiscal = QStringLiteral("CheckBoxImprimirEmImpressoraNaoFiscal.Checked=");

}  // namespace

VendasPorFuncionarioForm::VendasPorFuncionarioForm() {
    titulo = Utf8("Vendas Por Funcionário");
    painel = Utf8("Período para análise");
    using C = ControleRelatorio;
    controles = {{C::Data, QStringLiteral("De"), Utf8("Processar todas as vendas registradas no período de")},
                 {C::Data, QStringLiteral("Ate"), Utf8("até")},
                 {C::Texto, QStringLiteral("Func"), Utf8("Funcionário(s) desejado(s):")},
                 {C::Sinal, QStringLiteral("Op1"), {}, QStringLiteral("Func")},
                 {C::Botao, QStringLiteral("btnSelect_Func"), QStringLiteral("&Selecionar"), QStringLiteral("Func")},
                 {C::Radio, QStringLiteral("Tipo_0"), QStringLiteral("(Todos)")},
                 {C::Sinal, QStringLiteral("Op2"), {}, QStringLiteral("Tipo_0")},
                 {C::Radio, QStringLiteral("Tipo_1"), Utf8("Combustíveis")},
                 {C::Radio, QStringLiteral("Tipo_2"), QStringLiteral("Produtos")},
                 {C::Radio, QStringLiteral("Tipo_3"), Utf8("Serviços")},
                 {C::Texto, QStringLiteral("Produtos"), QStringLiteral("Listar apenas o(s) produto(s):")},
                 {C::Sinal, QStringLiteral("Op3"), {}, QStringLiteral("Produtos")},
                 {C::Botao, QStringLiteral("btnSelect_Prod"), QStringLiteral("&Selecionar"), QStringLiteral("Produtos")},
                 {C::Marca, QStringLiteral("OpNI"), Utf8("&Processar lançamentos onde o vendedor não foi identificado.")},
                 {C::Marca, QStringLiteral("opListarProdutos"),
                  QStringLiteral("&Listar todos os produtos vendidos por cada vendedor (relatório detalhado).")},
                 {C::Marca, QStringLiteral("OpPularPag"), Utf8("&Exibir vendedores em páginas diferentes.")},
                 {C::Marca, QStringLiteral("SaveToFile"), Utf8("S&alvar relatório em disco.")},
                 {C::Marca, QStringLiteral("OpProcessarDataPorCaixa"),
                  QStringLiteral("Considerar DATA DOS FECHAMENTOS DE CAIXA para busca das informações.")},
                 {C::Nota, QStringLiteral("NotaDataPorCaixa"),
                  Utf8("Esta opção deve estar ativada para possibilitar comparação deste relatório com o vendas por "
                       "funcionário do gerencial.")},
                 {C::Marca, QStringLiteral("CheckBoxImprimirEmImpressoraNaoFiscal"),
                  Utf8("Imprimir relatório em impressora \"Não Fiscal\"")},
                 {C::Botao, QStringLiteral("btnOK"), QStringLiteral("(F4) Processar")}};
    texto[QStringLiteral("De")] = texto[QStringLiteral("Ate")] = QStringLiteral("  /  /    ");
    texto[QStringLiteral("Func")] = texto[QStringLiteral("Produtos")] = Todos;
    marcado[QStringLiteral("Tipo_0")] = true;
    visivel[QStringLiteral("CheckBoxImprimirEmImpressoraNaoFiscal")] = frmMain().ModoDFe();
    ordemEnter = {QStringLiteral("De"), QStringLiteral("Ate"), QStringLiteral("Func")};
    teclasBotoes.insert(Qt::Key_F4, QStringLiteral("btnOK"));
    foco = QStringLiteral("De");
    LerPadroes();
}

int VendasPorFuncionarioForm::TipoProduto() const {
    if (marcado.value(QStringLiteral("Tipo_1"))) return 1;
    if (marcado.value(QStringLiteral("Tipo_2"))) return 0;
    if (marcado.value(QStringLiteral("Tipo_3"))) return 2;
    return -1;
}

void VendasPorFuncionarioForm::mostreSelecao(const QString& campo, const QString& selecao, const QString& sufixo,
                                             const QString& sinal) {
    const int n = ReturnQuantidadePares(SeparadorCampos, selecao);
    texto[campo] = n > 0 ? QString::number(n) + sufixo : Todos;
    marcado[sinal] = n > 0;  // the row's light: green while a restriction is in force
}

void VendasPorFuncionarioForm::btnSelect_FuncClick() {
    const QString busca = texto.value(QStringLiteral("Func")) == Todos ? QString() : texto.value(QStringLiteral("Func"));
    if (!SelecaoMultipla::SelecioneFuncionarios(SelecaoFuncionarios, busca)) return;
    mostreSelecao(QStringLiteral("Func"), SelecaoFuncionarios, Utf8(" funcionários(as) selecionados(as)"), QStringLiteral("Op1"));
    // An empty choice leaves the field edited: the list opens again when the focus leaves it.
    funcEditado_ = SelecaoFuncionarios.isEmpty();
    visivel[QStringLiteral("OpNI")] = SelecaoFuncionarios.isEmpty();
}

void VendasPorFuncionarioForm::btnSelect_ProdClick() {
    const QString busca = texto.value(QStringLiteral("Produtos")) == Todos ? QString() : texto.value(QStringLiteral("Produtos"));
    if (!SelecaoMultipla::SelecioneProdutos(SelecaoProdutos, busca, 0)) return;
    mostreSelecao(QStringLiteral("Produtos"), SelecaoProdutos, QStringLiteral(" produto(s) selecionado(s)"), QStringLiteral("Op3"));
    prodEditado_ = SelecaoProdutos.isEmpty();
}

void VendasPorFuncionarioForm::Saida(const QString& nome) {
    if (nome == QLatin1String("De") || nome == QLatin1String("Ate")) {
        texto[nome] = AjusteData(texto.value(nome));
    } else if (nome == QLatin1String("Func")) {
        const QString t = texto.value(nome).trimmed();
        if (t.isEmpty()) {
            SelecaoFuncionarios.clear();
            funcEditado_ = false;
        } else if (t != Todos && !t.endsWith(Utf8("selecionados(as)"))) {
            funcEditado_ = true;
        }
        if (funcEditado_) btnSelect_FuncClick();
        funcEditado_ = false;
        mostreSelecao(nome, SelecaoFuncionarios, Utf8(" funcionários(as) selecionados(as)"), QStringLiteral("Op1"));
        visivel[QStringLiteral("OpNI")] = SelecaoFuncionarios.isEmpty();
    } else if (nome == QLatin1String("Produtos")) {
        const QString t = texto.value(nome).trimmed();
        if (t.isEmpty()) {
            SelecaoProdutos.clear();
            prodEditado_ = false;
        } else if (t != Todos && !t.endsWith(QStringLiteral("selecionado(s)"))) {
            prodEditado_ = true;
        }
        if (prodEditado_) btnSelect_ProdClick();
        prodEditado_ = false;
        mostreSelecao(nome, SelecaoProdutos, QStringLiteral(" produto(s) selecionado(s)"), QStringLiteral("Op3"));
    }
}

void VendasPorFuncionarioForm::Clique(const QString& nome) {
    if (nome.startsWith(QLatin1String("Tipo_"))) {
        for (int i = 0; i < 4; ++i) marcado[QStringLiteral("Tipo_%1").arg(i)] = nome == QStringLiteral("Tipo_%1").arg(i);
        const bool todos = nome == QLatin1String("Tipo_0");
        habilitado[QStringLiteral("Produtos")] = habilitado[QStringLiteral("btnSelect_Prod")] = todos;
        marcado[QStringLiteral("Op2")] = !todos;
    } else if (nome == QLatin1String("btnSelect_Func")) {
        btnSelect_FuncClick();
    } else if (nome == QLatin1String("btnSelect_Prod")) {
        btnSelect_ProdClick();
    } else if (nome == QLatin1String("CheckBoxImprimirEmImpressoraNaoFiscal")) {
        const bool naoFiscal = marcado.value(nome);
        if (naoFiscal) marcado[QStringLiteral("OpPularPag")] = false;
        habilitado[QStringLiteral("OpPularPag")] = !naoFiscal;
    } else if (nome == QLatin1String("btnOK")) {
        btnOKClick();
    }
}

bool VendasPorFuncionarioForm::FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores) {
    if (tecla == Qt::Key_S && modificadores == Qt::AltModifier) {
        if (foco == QLatin1String("Func")) btnSelect_FuncClick();
        else if (foco == QLatin1String("Produtos")) btnSelect_ProdClick();
        return foco == QLatin1String("Func") || foco == QLatin1String("Produtos");
    }
    return FormularioRelatorio::FormKeyDown(tecla, modificadores);
}

bool VendasPorFuncionarioForm::TeclaPropria(int tecla, Qt::KeyboardModifiers modificadores) const {
    if (tecla == Qt::Key_S && modificadores == Qt::AltModifier)
        return foco == QLatin1String("Func") || foco == QLatin1String("Produtos");
    return FormularioRelatorio::TeclaPropria(tecla, modificadores);
}

void VendasPorFuncionarioForm::btnOKClick() {
    const QString de = texto.value(QStringLiteral("De")), ate = texto.value(QStringLiteral("Ate"));
    if (!PeriodoValido(de, ate)) {
        MostreMensagem(Utf8("Período para análise inválido!"));
        foco = QStringLiteral("De");
        return;
    }
    const bool todos = marcado.value(QStringLiteral("Tipo_0"));
    if (!todos && !SelecaoProdutos.isEmpty()) {
        const QString aviso = Utf8("ATENÇÃO") + QLatin1Char('\r') +
                              Utf8("Os produtos selecionados manualmente não serão considerados devido a seleção do "
                                   "\"Tipo de produto a listar\" ser diferente de \"TODOS\".") +
                              QLatin1Char('\r') + QStringLiteral("Deseja continuar?");
        if (MostreDialogoMensagem(QString(), aviso, mtWarning, 0, mrNo, mbYes | mbNo) != mrYes) return;
        SelecaoProdutos.clear();
    }
    QString pergunta = QStringLiteral("Confirma emissão do relatório de vendas no período de ") + de + Utf8(" até ") + ate;
    const int n = ReturnQuantidadePares(SeparadorCampos, SelecaoProdutos);
    const int m = ReturnQuantidadePares(SeparadorCampos, SelecaoFuncionarios);
    if (todos)
        pergunta += n == 0 ? QStringLiteral(" de todos os produtos comercializados")
                    : n == 1 ? QStringLiteral(" do produto selecionado comercializado")
                             : QStringLiteral(" dos ") + QString::number(n) + QStringLiteral(" produtos selecionados comercializados");
    else if (marcado.value(QStringLiteral("Tipo_1")))
        pergunta += Utf8(" listando todos os \"Combustíveis\" vendidos");
    else if (marcado.value(QStringLiteral("Tipo_2")))
        pergunta += QStringLiteral(" listando todos os \"Produtos\" vendidos");
    else
        pergunta += Utf8(" listando todos os \"Serviços\" vendidos");
    pergunta += m == 0 ? Utf8(" por todos os funcionários?")
                : m == 1 ? Utf8(" pelo funcionário selecionado?")
                         : QStringLiteral(" pelos ") + QString::number(m) + Utf8(" funcionários selecionados?");
    if (MostreDialogoMensagem(QString(), pergunta, mtInformation, 0, mrNo, mbYes | mbNo) != mrYes) {
        foco = QStringLiteral("De");
        return;
    }
    habilitado[QStringLiteral("btnOK")] = false;
    if (!visivelControle(QStringLiteral("OpNI"))) marcado[QStringLiteral("OpNI")] = false;
    OpcoesVendasFuncionario o;
    o.DataInicial = de;
    o.DataFinal = ate;
    o.SalvarArquivo = marcado.value(QStringLiteral("SaveToFile"));
    o.SelecaoFuncionarios = SelecaoFuncionarios;
    o.SelecaoProdutos = SelecaoProdutos;
    o.TipoProduto = TipoProduto();
    o.ProcessarNaoIdentificados = marcado.value(QStringLiteral("OpNI"));
    o.PaginaPorVendedor = marcado.value(QStringLiteral("OpPularPag"));
    o.ListarProdutos = marcado.value(QStringLiteral("opListarProdutos"));
    o.DataPorCaixa = marcado.value(QStringLiteral("OpProcessarDataPorCaixa"));
    const bool naoFiscal = visivelControle(QStringLiteral("CheckBoxImprimirEmImpressoraNaoFiscal")) &&
                           marcado.value(QStringLiteral("CheckBoxImprimirEmImpressoraNaoFiscal"));
    GerarRelatorioVendasFuncionario(o, naoFiscal);
    SalvarPadroes();
    habilitado[QStringLiteral("btnOK")] = true;
    foco = QStringLiteral("De");
}

QString VendasPorFuncionarioForm::ArquivoPadroes() {
    return caminho(frmMain().PastaPrograma, QStringLiteral("Defauls_FrmRelatorio_Venda_PorFunc.Def"));
}

void VendasPorFuncionarioForm::LerPadroes() {
    const QString nome = QStringLiteral("CheckBoxImprimirEmImpressoraNaoFiscal");
    if (!visivelControle(nome)) return;
    bool marcar = false;
    for (const QString& l : ArquivoToLista(ArquivoPadroes()))
        if (l.startsWith(ChaveNaoFiscal)) marcar = TFToBool(l.mid(ChaveNaoFiscal.size()));
    marcado[nome] = marcar;
    Clique(nome);
}

void VendasPorFuncionarioForm::SalvarPadroes() {
    QStringList linhas;
    if (visivelControle(QStringLiteral("CheckBoxImprimirEmImpressoraNaoFiscal")))
        linhas << ChaveNaoFiscal + BoolToTF(marcado.value(QStringLiteral("CheckBoxImprimirEmImpressoraNaoFiscal")));
    SaveFileFromStringList(ArquivoPadroes(), linhas);
}

TfrmFormularioRelatorio* VendasPorFuncionarioForm::Exiba(QWidget* area) {
    static QPointer<TfrmFormularioRelatorio> instancia;
    if (!instancia) {
        instancia = new TfrmFormularioRelatorio(std::make_unique<VendasPorFuncionarioForm>(), QLatin1String(NomeForma), area);
        operador().exibaNaoModal(*instancia, QLatin1String(NomeForma));
    }
    instancia->raise();
    if (QWidget* de = instancia->controle(QStringLiteral("De"))) de->setFocus();
    return instancia;
}
