#include "registry/nozzles/cadastro_bicos.h"

#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "registry/arquivos_cadastros.h"
#include "registry/nozzles/bicos.h"
#include "registry/nozzles/encerrantes.h"
#include "registry/produtos/produtos.h"

#include <algorithm>

namespace {

const Valor MaximoEncerrante = Valor::deBruto(999999999990LL);  // 99.999.999,999

Valor numero(const QString& texto, bool* ok = nullptr) { return TextoToValor3Dec(QString(texto).remove('.'), ok); }

bool foraDaFaixa(const QString& texto) {
    bool ok = false;
    const Valor v = numero(texto, &ok);
    return !ok || v < Valor() || v > MaximoEncerrante;
}

}  // namespace

void CadastroBicos::carregue() {
    produtos.clear();
    disponiveis.clear();
    const FimVarredura fim = VarraArquivo<LayoutProduto>(ArquivoDados(QString::fromLatin1(ArquivoProdutos)),
                                                         [&](const RegProduto& p, int64_t) {
                                                             if (!p.leia<"DELETED">() &&
                                                                 p.leia<"TIPO">() == TipoProduto::Combustivel)
                                                                 produtos.push_back({p.chave(), p.leia<"DESCRICAO">(), {}});
                                                             return false;
                                                         });
    produtosCarregados = fim == FimVarredura::FimDoArquivo;
    if (fim == FimVarredura::SemArquivo) MostreMensagem(QStringLiteral("Erro ao Abrir Arquivo Principal de Produtos Cadastrados!"));
    QList<RegBico> bicos;
    ListeRegistrosBicos(bicos);
    for (const RegBico& b : bicos) {
        if (b.leia<"DELETED">()) continue;
        const int32_t produto = b.leia<"CodProduto">();
        auto it = std::find_if(produtos.begin(), produtos.end(), [&](const ProdutoBicos& p) { return p.chave == produto; });
        if (it != produtos.end()) {
            it->bicos.emplace_back(b.chave(), b.leia<"Identificacao">());
            continue;
        }
        // Unlinked only when the fuels are known: a list that failed to load proves nothing.
        if (produto != 0 && produtosCarregados) VinculeBicoProduto(b.chave(), 0);
        disponiveis.emplace_back(b.chave(), b.leia<"Identificacao">());
    }
}

void CadastroBicos::ExibaBico(int32_t chave) {
    RegBico b;
    if (!ReturnBico_ByIndex(chave, b)) return;
    guardado_ = b;
    Codigo = IntToStrZeros(3, b.leia<"CodigoVenda">());
    Cod = b.chave();
    Id = b.leia<"Identificacao">();
    ini = ValorToTextoMilhar(3, b.leia<"EncerranteInicial">());
    Atual = ValorToTextoMilhar(3, b.leia<"EncerranteAtual">());
    Maximo = ValorToTextoMilhar(3, b.leia<"EncerranteMaximo">());
    PrecoDiferenciado = b.leia<"PrecoDiferenciado">();
    RegProduto p;
    const bool temProduto = ReturnProdutoMain_ByIndex(b.leia<"CodProduto">(), p);
    CodProduto = temProduto ? p.chave() : 0;
    Produto = temProduto ? p.leia<"DESCRICAO">() : QStringLiteral("Não Definido!");
    corrompido = !CheckSumBicoValido(b);
}

bool CadastroBicos::recuse() const {
    if (!somenteGerencial) return false;
    MostreInformacao(QStringLiteral("Informações cadastrais só podem ser editadas à partir do módulo GERENCIAL!"));
    return true;
}

void CadastroBicos::novo() {
    if (recuse()) return;
    guardado_ = RegBico();
    Cod = CodProduto = 0;
    Codigo = Id = ini = Atual = Maximo = Produto = QString();
    PrecoDiferenciado = corrompido = false;
    editando = true;
}

bool CadastroBicos::altere() {
    if (recuse()) return false;
    if (Cod == 0) {
        MostreMensagem(QStringLiteral("Nenhum Registro Para Ser Alterado Foi Selecionado!"));
        return false;
    }
    editando = true;
    return true;
}

void CadastroBicos::cancele() {
    if (Cod != 0) ExibaBico(Cod);
    else novo();
    editando = false;
}

void CadastroBicos::saiaCodigo() {
    const int32_t n = TextoToInteiro(Codigo);
    Codigo = n == 0 ? ProximoCodigoVenda() : IntToStrZeros(3, n);
}

bool CadastroBicos::corrijaEncerranteInicial() {
    if (Cod == 0 || numero(ini) != Valor()) return false;
    if (!confirmeSenhaMaster || !confirmeSenhaMaster()) return false;
    Valor valor;
    while (valor <= Valor::deBruto(10)) {  // 0,001 litre
        PedidoOperador p;
        p.tipo = TipoPedido::Texto;
        p.titulo = QStringLiteral("Novo encerrante inicial");
        p.texto = QStringLiteral("Informe o novo encerrante INICIAL do bico:");
        const RespostaOperador r = operador().responda(p);
        if (r.codigo != mrOk) return false;
        bool ok = false;
        valor = numero(r.texto.trimmed(), &ok);
        if (!ok) valor = Valor();
        if (valor > MaximoEncerrante) {
            MostreErro(QStringLiteral("Valor NÃO pode ser superior a 99.999.999,999!"));
            valor = Valor();
        } else if (valor <= Valor()) {
            MostreErro(QStringLiteral("Valor informado para encerrante INICIAL é inválido. Verifique."));
        }
    }
    Valor atual;
    if (!SomeEncerranteAtualBico(Cod, valor, atual)) return false;
    ini = ValorToTextoMilhar(3, valor);
    Atual = ValorToTextoMilhar(3, atual);
    return true;
}

bool CadastroBicos::valide() const {
    bool ok = false;
    const int n = Codigo.trimmed().toInt(&ok);
    if (!ok || n == 0) {
        MostreMensagem(QStringLiteral("Código de Venda do Bico Inválido!"));
        return false;
    }
    RegBico outro;
    if (Cod == 0 && ReturnBico_ByCodigoVenda(n, outro)) {
        MostreMensagem(QStringLiteral("O Código de Venda ") + Codigo + QStringLiteral(" Já Está Sendo Utilizado Pelo Bico \"") +
                       outro.leia<"Identificacao">() + QStringLiteral("\"!"));
        return false;
    }
    if (Id.trimmed().size() <= 2) {
        MostreMensagem(QStringLiteral("Entre com a Descrição/Identificação do Bico."));
        return false;
    }
    if (Cod != 0 && foraDaFaixa(ini)) {
        MostreMensagem(QStringLiteral("Valor do Encerrante Inicial Inválido!"));
        return false;
    }
    if (foraDaFaixa(Atual)) {
        MostreMensagem(QStringLiteral("Valor do Encerrante Atual Inválido!"));
        return false;
    }
    const Valor inicial = Cod != 0 ? numero(ini) : numero(Atual);
    if (inicial > numero(Atual)) {
        MostreMensagem(QStringLiteral("Valor do Encerrante Atual Não Pode Ser Inferior ao Valor Inicial!"));
        return false;
    }
    if (foraDaFaixa(Maximo)) {
        MostreMensagem(QStringLiteral("Valor do Encerrante Maximo Inválido!"));
        return false;
    }
    if (inicial > numero(Maximo) || numero(Atual) > numero(Maximo)) {
        MostreMensagem(QStringLiteral("Valor do Encerrante Maximo Não Pode Ser Inferior aos Valores Atuais/Iniciais!"));
        return false;
    }
    return true;
}

RegBico CadastroBicos::monte() const {
    // Starts from the stored record: the tank, pump and address the form does not show stay.
    RegBico b = guardado_;
    b.grave<"DELETED">(false);
    b.grave<"CodigoVenda">(TextoToInteiro(Codigo));
    b.grave<"CodProduto">(CodProduto);
    b.grave<"Identificacao">(PrimeiraLetraMaiuscula(Id.trimmed()).left(25));
    b.grave<"EncerranteInicial">(Cod != 0 ? numero(ini) : numero(Atual));
    b.grave<"EncerranteAtual">(numero(Atual));
    b.grave<"EncerranteAnterior">(numero(Atual));
    b.grave<"EncerranteMaximo">(numero(Maximo));
    b.grave<"PrecoDiferenciado">(PrecoDiferenciado);
    return b;
}

bool CadastroBicos::salve() {
    if (recuse()) return false;
    if (Cod != 0 && exigirCaixasEncerrados && exigirCaixasEncerrados()) return false;
    if (!valide()) return false;
    EstadoMain& e = frmMain();
    e.MostrarStatus(Cod != 0 ? QStringLiteral("Atualizando Informações, Aguarde...")
                             : QStringLiteral("Salvando Informações, Aguarde..."));
    RegBico b = monte();
    if (Cod != 0) {
        const ResultadoAlteracaoBico r = AltereBico(b);
        e.MostrarStatus({});
        if (r == ResultadoAlteracaoBico::CodigoVendaEmUso) {
            RegBico outro;
            ReturnBico_ByCodigoVenda(TextoToInteiro(Codigo), outro);
            MostreMensagem(QStringLiteral("O Código de Venda ") + Codigo +
                           QStringLiteral(" Já Está Sendo Utilizado Pelo Bico \"") + outro.leia<"Identificacao">() +
                           QStringLiteral("\"!"));
            return false;
        }
        if (r != ResultadoAlteracaoBico::Gravado) {
            MostreMensagem(QStringLiteral("Erro ao Atualizar Informações em Disco!"));
            return false;
        }
    } else {
        const int32_t chave = ProximoIndexBico();
        if (chave <= 0) {
            e.MostrarStatus({});
            MostreMensagem(QStringLiteral("Erro ao Salvar Informações em Disco!"));
            return false;
        }
        b.grave<"INDEXFIELD">(chave);
        const uint8_t r = GraveBico(b);
        e.MostrarStatus({});
        if (r != 0) {
            MostreMensagem(QStringLiteral("Erro ao Salvar Informações em Disco!"));
            return false;
        }
        Cod = chave;
    }
    editando = false;
    carregue();
    ExibaBico(Cod);
    return true;
}

bool CadastroBicos::exclua() {
    if (recuse() || Cod == 0) return false;
    EmitaBipe();
    if (TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO"),
                                         QStringLiteral("Deseja Realmente Excluir o Bico \"") + PrimeirasMaiusculas(Id) +
                                             QStringLiteral("\"?"),
                                         bdSim | bdNao, mrNo, 0, 0, 0) != mrYes)
        return false;
    if (!ExcluaBico(Cod)) {
        MostreMensagem(QStringLiteral("Erro em Disco ao Eliminar Informações do Bico Selecionado!"));
        return false;
    }
    novo();
    editando = false;
    carregue();
    return true;
}

bool CadastroBicos::vincule(int32_t chave, int32_t produto) {
    if (!VinculeBicoProduto(chave, produto)) {
        MostreMensagem(QStringLiteral("Erro em Disco ao Salvar as Informações do Bico!"));
        return false;
    }
    carregue();
    return true;
}
