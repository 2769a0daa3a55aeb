#include "partners/cupons/venda_zumpy.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/records/registros_ordenados.h"
#include "partners/cupons/forms/frmzumpy_selecaoformapg.h"
#include "partners/cupons/proprietario_abastecimento.h"
#include "partners/cupons/usos_cupons.h"
#include "registry/arquivos_cadastros.h"
#include "registry/employees/senhas_funcionarios.h"
#include "registry/escolhas.h"
#include "registry/formas/formas_pagamento.h"

#include <QFileInfo>
#include <QWidget>

QString LinhaFormaZumpy::pplTexto() const { return ValorToTexto3Dec(ppl); }
QString LinhaFormaZumpy::totalTexto() const { return ValorToTexto(total); }
QString LinhaFormaZumpy::descontoTexto() const { return ValorToTexto(desconto); }

namespace {

// The payment forms a kind of the coupon covers.
bool formaDoTipo(const RegFormaPagamento& f, const QString& tipo) {
    const int t = f.leia<"TIPO">();
    const int op = f.leia<"OPERACAO">();
    const bool cartao = t == 4 || t == 5 || t == 6 || t == 8;
    if (tipo == QLatin1String("DEBITO") || tipo == QString::fromUtf8("DÉBITO")) return cartao && (op == 0 || op == 2);
    if (tipo == QLatin1String("CREDITO") || tipo == QString::fromUtf8("CRÉDITO")) return cartao && op == 1;
    if (tipo == QLatin1String("DINHEIRO"))
        return t == 1 && UpperCaseAcentuado(f.leia<"DESCRICAO">()).contains(QLatin1String("DINHEIRO"));
    return false;
}

}  // namespace

std::vector<LinhaFormaZumpy> LinhasFormasZumpy(const NoJSON& produtos, const QString& rotuloBico, Valor volume,
                                               Valor valor, QString& combustivel) {
    std::vector<LinhaFormaZumpy> linhas;
    const QString rotulo = UpperCaseAcentuado(rotuloBico);
    for (const NoJSON& p : produtos.itens) {
        if (!p.objeto() || p.membros.size() < 2) continue;
        const QString nome = UpperCaseAcentuado(p.membros[0].second.valorTexto());
        const Valor preco = TextoToValor3Dec(FormateTextoValor3Dec(p.membros[1].second.valorTexto().replace(u'.', u',')));
        const qsizetype traco = nome.indexOf(u'-');
        combustivel = (traco < 0 ? nome : nome.left(traco)).trimmed();
        if (traco < 0 || combustivel.isEmpty() || !rotulo.contains(combustivel)) continue;
        const QString tipo = nome.mid(traco + 1).trimmed();
        VarraArquivo<LayoutFormaPagamento>(ArquivoDados(QStringLiteral("FORMASPG.DAT")),
                                           [&](const RegFormaPagamento& f, int64_t) {
            if (f.leia<"DELETED">() || !formaDoTipo(f, tipo)) return false;
            LinhaFormaZumpy l;
            l.descricao = f.leia<"DESCRICAO">().trimmed();
            l.ppl = preco;
            l.total = preco.vezes(volume);
            l.desconto = valor - TextoToValor(ValorToTexto(l.total));
            l.indiceForma = f.leia<"INDEXFIELD">();
            linhas.push_back(l);
            return false;
        });
    }
    return linhas;
}

QString SelecaoFormaZumpy::descontoAtual() const {
    return atual >= 0 && atual < int(linhas.size()) ? linhas[size_t(atual)].descontoTexto() : QString();
}

void SelecaoFormaZumpy::mova(int linha) {
    if (linha >= 0 && linha < int(linhas.size())) atual = linha;
}

void SelecaoFormaZumpy::escolha() {
    if (atual < 0 || atual >= int(linhas.size())) return;
    fechado = confirmado = true;
}

void SelecaoFormaZumpy::escape() {
    fechado = true;
    confirmado = false;
}

// ------------------------------------------------------------------------------------------

VendaZumpy::VendaZumpy(const QString& bicoTexto, const QString& volumeTexto, const QString& pplTexto,
                       const QString& valorTexto, const QString& abastecimentoTexto)
    : codigoBico(TextoToInteiro(bicoTexto)),
      abastecimento(TextoToInteiro(abastecimentoTexto)),
      volume(TextoToValor3Dec(volumeTexto)),
      ppl(TextoToValor3Dec(pplTexto)),
      valor(TextoToValor(valorTexto)) {}

void VendaZumpy::aviso() {
    if (mudou) mudou();
}

bool VendaZumpy::Inicie() {
    bool achou = false;
    VarraArquivo<LayoutCliente>(ArquivoDados(QStringLiteral("CLIENTES.DAT")), [&](const RegCliente& c, int64_t) {
        if (c.leia<"DELETED">() || !ClienteParceiroZumpy(c)) return false;
        cliente = c;
        achou = true;
        return true;
    });
    const auto feche = [this] {
        fechado = true;
        confirmado = false;
        aviso();
        return false;
    };
    if (!achou) {
        MostreErro(QStringLiteral("ATENÇÃO\r\rCliente \"ZUMPY\" NÃO foi encontrado na lista de clientes ativos. Este "
                                  "cadastro\ré obrigatório para aplicação de descontos da parceria ZUMPY. Por favor, "
                                  "entre\rem contato com a administração reportando este erro!"));
        return feche();
    }
    const QString codigo = QLatin1Char('"') + QString::number(codigoBico) + QLatin1Char('"');
    if (!ReturnBico_ByCodigoVenda(codigoBico, bico)) {
        MostreErro(QStringLiteral("Erro ao abrir informações do bico de abastecimento ") + codigo + QLatin1Char('.'));
        return feche();
    }
    if (!ReturnProdutoMain_ByIndex(bico.leia<"CodProduto">(), produto)) {
        MostreErro(QStringLiteral("Erro ao ler informações do produto vinculado ao bico de abastecimento ") + codigo +
                   QLatin1Char('.'));
        return feche();
    }
    lBico = QString::number(codigoBico) + QStringLiteral(". ") + bico.leia<"Identificacao">().trimmed();
    lAbastecimento = ValorToTextoMilhar(3, volume) + QStringLiteral("L x R$ ") + ValorToTextoMilhar(3, ppl) +
                     QStringLiteral(" = R$ ") + ValorToTextoMilhar(2, valor);
    foco = Campo::VendedorCodigo;
    const QString versao = encontreArquivo(QString(), QStringLiteral("DIDURIDID.VER"));
    if (QFileInfo::exists(versao)) {
        const QString linha = LeiaLinhaArquivo(versao, 1);
        if (linha.contains(u'=')) {
            lVersao = linha.section(u'=', 1);
        } else {
            lVersao.clear();
            MostreErro(QStringLiteral("Impossível ler a versão do DIDURIDID.JAR, o arquivo contendo o número da versão "
                                      "encontra-se danificado!"));
        }
    }
    aviso();
    return true;
}

void VendaZumpy::VendedorCodigoMudou(const QString& texto) {
    vendedorCodigo = ReturnSoDigitos(texto);
    indiceVendedor = 0;
    vendedor = RegFuncionario();
    vendedorNome.clear();
    senha.clear();
}

void VendaZumpy::VendedorCodigoExit() {
    if (indiceVendedor > 0) return;
    const int32_t codigo = TextoToInteiro(vendedorCodigo);
    int32_t indice = codigo > 0 ? ReturnIndexFuncionario_ByCodigo(codigo) : 0;
    if (indice <= 0) {
        QStringList indices, codigosPemu, codigos, nomes;
        ListeFuncionarios(false, indices, codigosPemu, codigos, nomes);
        QStringList linhas;
        for (qsizetype i = 0; i < nomes.size(); ++i)
            linhas << IntToStrZeros(3, TextoToInteiro(codigos[i])) + QStringLiteral(" - ") + nomes[i].trimmed();
        const int i = nomes.isEmpty() ? -1 : EscolhaNaLista(QStringLiteral("Funcionários"), linhas, 0);
        indice = i < 0 ? 0 : TextoToInteiro(indices[i]);
    }
    if (indice > 0 && ReturnFuncionario_ByIndex(vendedor, indice)) {
        indiceVendedor = indice;
        vendedorCodigo = QString::number(vendedor.leia<"CODIGO">());
        vendedorNome = vendedor.leia<"NOME">().trimmed();
    }
    aviso();
}

void VendaZumpy::Enter() {
    if (comunicando()) return;
    switch (foco) {
    case Campo::Cupom:
        foco = Campo::VendedorCodigo;
        break;
    case Campo::VendedorCodigo:
        VendedorCodigoExit();
        foco = Campo::Senha;
        break;
    case Campo::Senha: foco = Campo::Cupom; break;
    }
    aviso();
}

void VendaZumpy::Escape() {
    if (comunicando()) return;
    if (foco == Campo::VendedorCodigo) {
        fechado = true;
        confirmado = false;
    } else {
        foco = Campo::VendedorCodigo;
    }
    aviso();
}

bool VendaZumpy::ConfiraDadosZumpy() {
    if (comunicando()) return false;
    if (indiceVendedor <= 0) {
        MostreInformacao(QStringLiteral("Identifique-se para prosseguir!"));
        foco = Campo::VendedorCodigo;
        return false;
    }
    if (senha.isEmpty()) {
        MostreInformacao(QStringLiteral("Informe sua senha!"));
        foco = Campo::Senha;
        return false;
    }
    if (!ConfiraSenhaFuncionario(indiceVendedor, senha)) {
        MostreErro(QStringLiteral("Senha incorreta!"));
        foco = Campo::Senha;
        return false;
    }
    cupom = cupom.trimmed();
    if (cupom.size() <= 4) {
        MostreErro(QStringLiteral("Informe um código de cupom válido!"));
        foco = Campo::Cupom;
        return false;
    }
    return true;
}

RespostaCupom VendaZumpy::chame(const QString& acao, const QString& parametros) {
    aviso();
    RespostaCupom r = requisicao(acao, parametros);
    painel.clear();
    aviso();
    return r;
}

bool VendaZumpy::ValideCupomEscolhaForma() {
    if (!ConfiraDadosZumpy()) return false;
    painel = QStringLiteral("Comunicando com o servidor Zumpy, aguarde...");
    const RespostaCupom r = chame(QStringLiteral("validate"),
                                  CorpoFormulario({QStringLiteral("codeSecurity"), QStringLiteral("cnpj")},
                                                  {cupom, ReturnSoDigitos(frmMain().CNPJ)}));
    if (!r.ok) {
        MostreErro(r.mensagem);
        return false;
    }
    const NoJSON* dados = r.raiz.membro(QStringLiteral("DATA"));
    const NoJSON* produtos = dados ? dados->membro(QStringLiteral("products")) : nullptr;
    if (!produtos) {
        MostreErro(QStringLiteral("ATENÇÃO\r\rA resposta do servidor Zumpy encontra-se no formato antigo, entre com "
                                  "contato com os responsáveis pelo Zumpy"));
        return false;
    }
    return SelecioneFormaPagamentoZumpy(*produtos);
}

bool VendaZumpy::SelecioneFormaPagamentoZumpy(const NoJSON& produtos) {
    QString combustivel;
    SelecaoFormaZumpy selecao;
    selecao.linhas = LinhasFormasZumpy(produtos, lBico, volume, valor, combustivel);
    if (selecao.linhas.empty()) {
        MostreErro(QStringLiteral("Combustível selecionado NÃO está cadastrado no cupom de troca (") + combustivel +
                   QStringLiteral(")."));
        return false;
    }
    lDesconto = selecao.descontoAtual();
    aviso();
    TfrmZumpy_SelecaoFormaPG picker(selecao, [this, &selecao] {
        lDesconto = selecao.descontoAtual();
        aviso();
    });
    if (janela) picker.move(janela->frameGeometry().topLeft() + QPoint(5, 5));
    operador().exibaModal(picker, QString::fromLatin1(TfrmZumpy_SelecaoFormaPG::Nome));
    if (!selecao.confirmado) return false;
    const LinhaFormaZumpy& l = selecao.linhas[size_t(selecao.atual)];
    indiceForma = l.indiceForma;
    pplCupom = l.ppl;
    lDesconto = l.descontoTexto();
    aviso();
    return true;
}

bool VendaZumpy::RegistreVendaZumpy() {
    if (!ConfiraDadosZumpy()) return false;
    RegFormaPagamento forma;
    if (!ReturnFormaPagamento_ByIndex(indiceForma, forma)) {
        MostreErro(QStringLiteral("NÃO foi possível abrir informações da forma de pagamento selecionada!"));
        return false;
    }
    UsoCupomParceiro uso;
    uso.servico = QString::fromLatin1(ServicoUsoZumpy);
    uso.codigo = cupom;
    uso.abastecimento = abastecimento;
    uso.rotulo = lBico;
    uso.tipoOwner = QString::fromLatin1(TipoOwnerZumpy);
    uso.clienteCod = cliente.leia<"CODIGOPEMU">();
    uso.ppl = pplCupom;
    uso.formaPgCodPemu = forma.leia<"CODIGOPEMU">();
    uso.acaoConsulta = QStringLiteral("validate");
    uso.corpoConsulta = CorpoFormulario({QStringLiteral("codeSecurity"), QStringLiteral("cnpj")},
                                        {cupom, ReturnSoDigitos(frmMain().CNPJ)});
    // A use sent before whose answer never came: the service does not drop a use sent twice, so
    // it is asked first whether it holds the coupon used.
    if (UsoCupomAnotado(uso.servico, uso.codigo)) {
        painel = QStringLiteral("Comunicando com o servidor Zumpy, aguarde...");
        QString mensagem;
        const SituacaoUsoCupom situacao =
            ConsulteUsoCupom(uso, [this](const QString& a, const QString& p) { return chame(a, p); }, mensagem);
        if (situacao == SituacaoUsoCupom::SemResposta) {
            MostreErro(mensagem);
            return false;
        }
        if (situacao == SituacaoUsoCupom::Usado) {
            frmMain().SystemLog(QStringLiteral("ZUMPY: cupom ") + cupom + QStringLiteral(" utilizado pelo envio sem resposta: ") +
                                mensagem);
            return RegistreProprietarioZumpy(uso, nullptr);
        }
    }
    if (!AnoteUsoCupom(uso)) {
        MostreErro(QStringLiteral("Não foi possível anotar o uso do cupom em ") + ArquivoUsosCupons() +
                   QStringLiteral(": ele não foi enviado ao servidor ZUMPY."));
        return false;
    }
    painel = QStringLiteral("Registrando dados da venda, aguarde...");
    const RespostaCupom r = chame(
        QStringLiteral("use"),
        CorpoFormulario({QStringLiteral("codeSecurity"), QStringLiteral("cnpj"), QStringLiteral("description"),
                         QStringLiteral("value"), QStringLiteral("quantity"), QStringLiteral("paymentForm")},
                        {cupom, ReturnSoDigitos(frmMain().CNPJ), bico.leia<"Identificacao">().trimmed(),
                         ValorToTextoPonto(valor), ValorToTextoPonto(volume), QString::number(indiceForma)}));
    if (!r.ok) {
        // The service's own refusal: it did not take the coupon. Any other failure may hide a use.
        if (r.doServico) EsquecaUsoCupom(uso.servico, uso.codigo);
        MostreErro(r.mensagem);
        return false;
    }
    const NoJSON* dados = r.raiz.membro(QStringLiteral("DATA"));
    if (!dados) return false;
    return RegistreProprietarioZumpy(uso, dados);
}

bool VendaZumpy::RegistreProprietarioZumpy(const UsoCupomParceiro& uso, const NoJSON* dados) {
    const auto texto = [dados](const char* nome) {
        const NoJSON* n = dados ? dados->membro(QString::fromLatin1(nome)) : nullptr;
        return n ? UpperCaseAcentuado(n->valorTexto().trimmed()) : QString();
    };
    ProprietarioAbastecimento p;
    p.tipo = uso.tipoOwner;
    p.clienteCod = uso.clienteCod;
    p.placa = PlacaProprietario(texto("plate"));
    p.email = texto("email");
    p.dadosAdicionais = DadosAdicionaisProprietario(QStringLiteral("ZUMPY: "), texto("name"), texto("cpf"));
    p.ppl = uso.ppl;
    p.formaPgCodPemu = uso.formaPgCodPemu;
    painel = QStringLiteral("Processando, aguarde...");
    aviso();
    QString erro;
    const int32_t owner = RegistreProprietarioAbastecimento(abastecimento, p, erro);
    painel.clear();
    // Settled either way: the fueling has the coupon, or the operator is told it could not.
    EsquecaUsoCupom(uso.servico, uso.codigo);
    if (owner <= 0) {
        MostreErro(erro);
        // The coupon is already used at the service: the form closes all the same.
        MostreErro(QStringLiteral("Erro ao associar consumo ao cliente ZUMPY!"));
        fechado = true;
        confirmado = false;
        aviso();
        return false;
    }
    return true;
}

void VendaZumpy::Registre() {
    if (comunicando() || fechado) return;
    if (!escolhido() && !ValideCupomEscolhaForma()) {
        aviso();
        return;
    }
    if (escolhido() && RegistreVendaZumpy()) {
        fechado = confirmado = true;
    }
    aviso();
}
