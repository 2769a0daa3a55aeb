#include "sales/seried/registro_notas_serie_d.h"

#include "common/calendario.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "registry/clientes/clientes.h"
#include "customers/registry/escolha_clientes.h"
#include "common/campos.h"
#include "data/bdaut.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/senhas_funcionarios.h"
#include "registry/nozzles/bicos.h"
#include "registry/nozzles/encerrantes.h"
#include "registry/produtos/produtos.h"
#include "sales/config_vendas.h"

#include <QTime>

#include <algorithm>

namespace {

void erroNotaSerieD(const QString& texto) { MostreErro(texto); }

bool soDigitosNSD(const QString& t) { return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }); }

QString apenasDigitosNSD(const QString& t) {
    QString r;
    for (QChar c : t)
        if (c.isDigit()) r += c;
    return r;
}

}  // namespace

// --- List -----------------------------------------------------------------------------------

void RegistroNotasSerieD::recarregue(QVector<LinhaNotaSerieD> linhas) {
    std::sort(linhas.begin(), linhas.end(), [](const auto& a, const auto& b) { return a.numero < b.numero; });
    lista_ = std::move(linhas);
    linhaAtual_ = lista_.isEmpty() ? -1 : std::clamp(linhaAtual_, 0, int(lista_.size()) - 1);
}

void RegistroNotasSerieD::PaginaAnterior() {
    const int32_t pdv = frmMain().NumeroPDV;
    const int32_t primeiro = lista_.isEmpty() ? 99999999 : lista_.first().numero;
    QVector<LinhaNotaSerieD> linhas = ListeNotasSerieD(pdv, caixa_, primeiro, false, LinhasPagina);
    if (linhas.isEmpty() && !lista_.isEmpty()) return;
    // A page left short is completed with the invoices after the last one taken.
    if (linhas.size() < LinhasPagina) {
        int32_t ultimo = 0;
        for (const auto& l : linhas) ultimo = std::max(ultimo, l.numero);
        linhas += ListeNotasSerieD(pdv, caixa_, ultimo, true, LinhasPagina - int(linhas.size()));
    }
    linhaAtual_ = 0;
    recarregue(linhas);
    mudou();
}

void RegistroNotasSerieD::ProximaPagina() {
    const int32_t pdv = frmMain().NumeroPDV;
    const int32_t ultimo = lista_.isEmpty() ? 0 : lista_.last().numero;
    QVector<LinhaNotaSerieD> linhas = ListeNotasSerieD(pdv, caixa_, ultimo, true, LinhasPagina);
    if (linhas.isEmpty()) return;
    if (linhas.size() < LinhasPagina)
        linhas += ListeNotasSerieD(pdv, caixa_, linhas.first().numero, false, LinhasPagina - int(linhas.size()));
    linhaAtual_ = int(linhas.size()) - 1;
    recarregue(linhas);
    linhaAtual_ = int(lista_.size()) - 1;
    mudou();
}

void RegistroNotasSerieD::UltimaPagina() {
    lista_.clear();
    PaginaAnterior();
    linhaAtual_ = int(lista_.size()) - 1;
    mudou();
}

void RegistroNotasSerieD::PrimeiraPagina() {
    lista_.clear();
    ProximaPagina();
    linhaAtual_ = lista_.isEmpty() ? -1 : 0;
    mudou();
}

void RegistroNotasSerieD::ProximaLinha() {
    if (lista_.isEmpty()) return;
    const QVector<LinhaNotaSerieD> l = ListeNotasSerieD(frmMain().NumeroPDV, caixa_, lista_.last().numero, true, 1);
    if (l.isEmpty()) return;
    lista_.append(l.first());
    if (lista_.size() > LinhasPagina) lista_.removeFirst();
    linhaAtual_ = int(lista_.size()) - 1;
    mudou();
}

void RegistroNotasSerieD::LinhaAnterior() {
    if (lista_.isEmpty()) return;
    const QVector<LinhaNotaSerieD> l = ListeNotasSerieD(frmMain().NumeroPDV, caixa_, lista_.first().numero, false, 1);
    if (l.isEmpty()) return;
    lista_.prepend(l.first());
    if (lista_.size() > LinhasPagina) lista_.removeLast();
    linhaAtual_ = 0;
    mudou();
}

bool RegistroNotasSerieD::ExibaNota() {
    if (linhaAtual_ < 0 || linhaAtual_ >= lista_.size()) return false;
    const LinhaNotaSerieD linha = lista_[linhaAtual_];
    NotaSerieD nota;
    // By its key: the row shown is the invoice viewed.
    if (!LeiaNotaSerieD(linha.chave, nota)) {
        erroNotaSerieD(QStringLiteral("Os dados da nota número ") + QString::number(linha.numero) +
                       QStringLiteral(" não foram encontrados."));
        return false;
    }
    limpeNota();
    campos.numero = IntToStrZeros(8, nota.numero);
    campos.data = DiaSerialToData(nota.dataEmissao);
    campos.subserie = nota.subserie;
    campos.cfop = IntToStrZeros(4, nota.cfop);
    campos.cst = IntToStrZeros(3, nota.cst);
    campos.cliente = nota.clienteNome;
    campos.cpfCnpj = nota.clienteCpfCnpj;
    clienteCodigoPemu_ = nota.cliente;
    CPFCNPJExit();
    situacao_ = nota.status > 0 ? QStringLiteral("CANCELADO") : QStringLiteral("NORMAL");
    motivo_ = nota.status > 0 ? nota.motivoCancelamento : QString();
    RegFuncionario f;
    if (ReturnFuncionario_ByCodigoPemu(nota.vendedor, f)) {
        campos.vendedor = f.leia<"NOME">().trimmed();
        nomeVendedor_ = campos.vendedor;
    }
    for (const ItemNotaSerieD& i : nota.itens) {
        RegProduto p;
        bool achou = false;
        if (i.tipo == 1) {
            RegBico b;
            achou = ReturnBico_ByCodigoPemu(i.codigo, b) && ReturnProdutoMain_ByIndex(b.leia<"CodProduto">(), p);
        } else {
            achou = ReturnProdutoMain_ByCodigoPemu(i.codigo, i.tipo, p);
        }
        // An item whose product or nozzle is gone is left out; the stored total stands.
        if (!achou) continue;
        ItemEditado e;
        e.item = i;
        e.codigoExibido = IntToStrZeros(14, p.leia<"CODIGOBARRA">().parteInteira());
        e.descricao = p.leia<"DESCRICAO">().trimmed();
        itens_ << e;
    }
    totalExibido_ = nota.total;
    visualizando_ = true;
    editada_ = false;
    pagina_ = Pagina::Editor;
    mudou();
    return true;
}

// --- Editor -----------------------------------------------------------------------------------

void RegistroNotasSerieD::limpeNota() {
    campos = Cabecalho();
    campos.data = ReturnDataAtual();
    situacao_ = QStringLiteral("NORMAL");
    rotuloDocumento_ = QStringLiteral("CPF/CNPJ");
    nomeVendedor_.clear();
    motivo_.clear();
    senhaArmazenada_.clear();
    vendedorCodigoPemu_ = clienteCodigoPemu_ = 0;
    vendedorIndice_ = -1;
    itens_.clear();
    totalExibido_.reset();
    limpeItem();
    visualizando_ = editada_ = false;
}

void RegistroNotasSerieD::limpeItem() {
    entrada_ = ItemEditado();
    codigo.clear();
    quantidade.clear();
    total.clear();
    produtoAchado_ = confirmacao_ = false;
    quantidadeEditavel_ = true;
    totalEditavel_ = false;
}

void RegistroNotasSerieD::NovaNota() {
    limpeNota();
    ConfiguracaoNSD c;
    if (CarregueConfiguracaoNSD(c)) {
        if (c.numero > 0) campos.numero = QString::number(c.numero + 1);
        if (!c.subserie.trimmed().isEmpty()) campos.subserie = c.subserie.trimmed();
        if (TextoToInteiro(c.cfop) > 0) campos.cfop = IntToStrZeros(4, TextoToInteiro(c.cfop));
        if (TextoToInteiro(c.cst) > 0) campos.cst = IntToStrZeros(3, TextoToInteiro(c.cst));
    }
    pagina_ = Pagina::Editor;
    mudou();
}

bool RegistroNotasSerieD::Retorne() {
    if (editada_) {
        EmitaBipe();
        if (MostreDialogoMensagem(QStringLiteral("Edição de nota"),
                                  QStringLiteral("Deseja realmente abandonar a edição desta nota?"), mtConfirmation, 0,
                                  mrNo, mbYes | mbNo) != mrYes)
            return false;
    }
    limpeNota();
    pagina_ = Pagina::Lista;
    mudou();
    return true;
}

void RegistroNotasSerieD::digite(QString Cabecalho::*campo, const QString& t) {
    if (visualizando_) return;
    campos.*campo = t;
    editada_ = true;
}

void RegistroNotasSerieD::digiteVendedor(const QString& t) {
    digite(&Cabecalho::vendedor, t);
    vendedorCodigoPemu_ = 0;
    vendedorIndice_ = -1;
    senhaArmazenada_.clear();
    nomeVendedor_.clear();
}

void RegistroNotasSerieD::digiteCliente(const QString& t) {
    digite(&Cabecalho::cliente, t);
    clienteCodigoPemu_ = 0;
    campos.cpfCnpj.clear();
}

void RegistroNotasSerieD::VendedorExit() {
    if (visualizando_ || vendedorCodigoPemu_ > 0 || campos.vendedor.trimmed().isEmpty()) return;
    const int32_t codigoDigitado = TextoToInteiro(campos.vendedor.trimmed());
    RegFuncionario f;
    const int32_t indice = codigoDigitado > 0 ? ReturnIndexFuncionario_ByCodigo(codigoDigitado) : -1;
    if (indice < 0 || !ReturnFuncionario_ByIndex(f, indice)) {
        campos.vendedor.clear();
        mudou();
        return;
    }
    if (configVendas().CodigoFuncionarioAferidor > 0 && f.leia<"CODIGO">() == configVendas().CodigoFuncionarioAferidor) {
        MostreInformacao(QStringLiteral("ATENÇÃO\r\rAcesso NÃO autorizado para usuário definido como aferidor."));
        campos.vendedor.clear();
        mudou();
        return;
    }
    campos.vendedor = f.leia<"NOME">().trimmed();
    nomeVendedor_ = campos.vendedor;
    vendedorCodigoPemu_ = f.leia<"CODIGOPEMU">();
    vendedorIndice_ = indice;
    mudou();
}

void RegistroNotasSerieD::ClienteExit() {
    if (visualizando_ || clienteCodigoPemu_ > 0 || campos.cliente.trimmed().isEmpty()) return;
    const int32_t indice = EscolhaCliente(campos.cliente.trimmed());
    RegCliente c;
    if (indice < 0 || !ReturnCliente_ByIndex(c, indice)) return;  // a consumer by name only
    campos.cliente = c.leia<"NOME">().trimmed();
    clienteCodigoPemu_ = c.leia<"CODIGOPEMU">();
    const QString cpf = apenasDigitosNSD(c.leia<"CPF">()), cnpj = apenasDigitosNSD(c.leia<"CNPJ">());
    campos.cpfCnpj = !cpf.isEmpty() ? cpf : cnpj;
    CPFCNPJExit();
    mudou();
}

void RegistroNotasSerieD::CPFCNPJExit() {
    rotuloDocumento_ = QStringLiteral("CPF/CNPJ");
    const QString d = apenasDigitosNSD(campos.cpfCnpj);
    if (d.isEmpty()) {
        campos.cpfCnpj.clear();
    } else if (CPFCNPJValido(d)) {
        rotuloDocumento_ = ReturnTipoDocumento(d);
        campos.cpfCnpj = FormateCPFCNPJ(d);
    } else {
        campos.cpfCnpj.clear();
    }
    mudou();
}

void RegistroNotasSerieD::DataExit() {
    campos.data = campos.data.trimmed().isEmpty() || DataVazia(campos.data) ? ReturnDataAtual() : AjusteData(campos.data);
    mudou();
}

void RegistroNotasSerieD::CFOPExit() {
    if (!campos.cfop.trimmed().isEmpty()) campos.cfop = IntToStrZeros(4, TextoToInteiro(campos.cfop));
    mudou();
}

void RegistroNotasSerieD::CSTExit() {
    if (!campos.cst.trimmed().isEmpty()) campos.cst = IntToStrZeros(3, TextoToInteiro(campos.cst));
    mudou();
}

// --- Items ------------------------------------------------------------------------------------

bool RegistroNotasSerieD::CodigoExit() {
    if (visualizando_) return false;
    const QString c = codigo.trimmed();
    const auto falha = [&](const QString& texto) {
        MostreMensagem(texto);
        limpeItem();
        mudou();
        return false;
    };
    if (!soDigitosNSD(c) || c.size() > 13) return falha(QStringLiteral("Código de identificação do produto inválido!"));
    const int64_t valor = c.toLongLong();
    if (valor == 0) {
        limpeItem();
        mudou();
        return false;
    }
    RegProduto p;
    int tipo = 0;
    ItemEditado e;
    if (valor < 1000) {
        RegBico b;
        if (!ReturnBico_ByCodigoVenda(int32_t(valor), b))
            return falha(QStringLiteral("Número do bico de combustível inválido!"));
        if (b.leia<"CodProduto">() <= 0)
            return falha(QStringLiteral(
                "Este bico de abastecimento ainda não possui definição de combustível utilizado no sistema!"));
        if (b.leia<"DELETED">()) {
            MostreErro(QStringLiteral(
                "Este bico de abastecimento foi excluído do sistema através de uma atualização de dados!"));
            limpeItem();
            mudou();
            return false;
        }
        if (!ReturnProdutoMain_ByIndex(b.leia<"CodProduto">(), p))
            return falha(QStringLiteral("Erro ao ler informações em disco do produto solicitado!"));
        tipo = 1;
        e.item.codigo = b.leia<"CodigoPemu">();
        e.item.bicoIndice = b.leia<"INDEXFIELD">();
    } else {
        const int32_t indice = ReturnIndexProduto_ByCodBarra(Valor::deInteiro(valor));
        if (indice < 0) return falha(QStringLiteral("Código de identificação do produto inválido!"));
        if (!ReturnProdutoMain_ByIndex(indice, p))
            return falha(QStringLiteral("Erro ao ler informações em disco do produto solicitado!"));
        if (p.leia<"TIPO">() == 1)
            return falha(QStringLiteral(
                "Para fazer a venda deste combustível, digite o número do bico de abastecimento que o contém!"));
        tipo = p.leia<"TIPO">() == 2 ? 2 : 0;
        e.item.codigo = p.leia<"CODIGOPEMU">();
    }
    e.item.tipo = tipo;
    e.item.precoUnitario = p.leia<"VENDAFINAL">();
    e.item.custoUnitario = p.leia<"PRECOCUSTO">();
    e.item.aliquota = p.leia<"ALIQUOTAICMS">();
    e.item.substituicao = p.leia<"SUBST_TRIBUTARIA">();
    e.item.produtoIndice = p.leia<"INDEXFIELD">();
    e.codigoExibido = IntToStrZeros(14, p.leia<"CODIGOBARRA">().parteInteira());
    e.descricao = p.leia<"DESCRICAO">().trimmed();
    entrada_ = e;
    produtoAchado_ = true;
    // Fuel and whatever is not sold by the unit are typed by their total.
    const bool porTotal = tipo == 1 || p.leia<"UNIDADE">() != 0;
    quantidadeEditavel_ = !porTotal;
    totalEditavel_ = porTotal;
    quantidade.clear();
    total.clear();
    confirmacao_ = false;
    mudou();
    if (tipo == 1 && frmMain().Config.LeituraBombasAtiva) {
        for (const ItemEditado& i : itens_)
            if (i.item.tipo == 1 && i.item.encerranteFinal.bruto() > 0) {
                MostreMensagem(QStringLiteral("Permitido lançamento de apenas um combustível por nota!"));
                limpeItem();
                mudou();
                return false;
            }
        if (abastecimentos_) abastecimentos_(*this, int32_t(valor));
    }
    return true;
}

bool RegistroNotasSerieD::PreenchaAbastecimento(int32_t abastecimento, Valor litros, int32_t dia, int32_t minutos,
                                                Valor encerrante, Valor totalAbastecimento) {
    if (visualizando_ || !produtoAchado_ || entrada_.item.tipo != 1) return false;
    entrada_.item.abastecimento = abastecimento;
    entrada_.item.dataAutomacao = dia;
    entrada_.item.horaAutomacao = minutos;
    entrada_.item.encerranteFinal = encerrante;
    TotalChange(ValorToTexto(totalAbastecimento));
    // The litres the pump measured, not those the price gives back.
    quantidade = ValorToTexto3Dec(litros);
    EnterItem();
    return EnterItem();
}

void RegistroNotasSerieD::QuantidadeChange(const QString& t) {
    quantidade = t;
    confirmacao_ = false;
    const Valor q = TextoToValor3Dec(t);
    if (q.bruto() <= 0) total.clear();
    else if (quantidadeEditavel_) total = ValorToTexto(ArredondeValor(2, entrada_.item.precoUnitario.vezes(q)));
    mudou();
}

void RegistroNotasSerieD::TotalChange(const QString& t) {
    total = t;
    confirmacao_ = false;
    const Valor v = TextoToValor(t);
    if (v.bruto() <= 0) {
        quantidade.clear();
    } else if (totalEditavel_ && entrada_.item.precoUnitario.bruto() > 0) {
        Valor q;
        CalculeQuantidadePeloTotal(q, v, entrada_.item.precoUnitario);
        quantidade = ValorToTexto3Dec(q);
    }
    mudou();
}

bool RegistroNotasSerieD::AdicioneItem() {
    if (visualizando_) return false;
    if (!soDigitosNSD(codigo.trimmed())) {
        MostreMensagem(QStringLiteral("Entre com o código do produto!"));
        return false;
    }
    if (!produtoAchado_) {
        MostreMensagem(QStringLiteral("Entre com o código do produto/serviço a ser vendido!"));
        return false;
    }
    const Valor q = TextoToValor3Dec(quantidade), v = TextoToValor(total);
    if (entrada_.item.tipo == 1) {
        if (v.bruto() <= 0) {
            MostreMensagem(QStringLiteral("Entre com o valor total do abastecimento!"));
            return false;
        }
    } else if (q.bruto() <= 0 || v.bruto() <= 0) {
        MostreMensagem(quantidadeEditavel_ ? QStringLiteral("Entre com a quantidade do produto/serviço a ser vendida!")
                                           : QStringLiteral("Entre com o valor total de venda do produto/serviço!"));
        return false;
    }
    ItemEditado e = entrada_;
    e.item.quantidade = ArredondeValor(3, q);
    e.item.total = ArredondeValor(2, v);
    itens_ << e;
    limpeItem();
    mudou();
    return true;
}

bool RegistroNotasSerieD::EnterItem() {
    if (confirmacao_) return AdicioneItem();
    if (!quantidade.trimmed().isEmpty()) quantidade = ValorToTexto3Dec(TextoToValor3Dec(quantidade));
    if (!total.trimmed().isEmpty()) total = ValorToTexto(TextoToValor(total));
    confirmacao_ = true;
    mudou();
    return false;
}

void RegistroNotasSerieD::RemovaItem(int linha) {
    if (visualizando_ || linha < 0 || linha >= itens_.size()) return;
    itens_.removeAt(linha);
    mudou();
}

QVector<ItemNotaSerieD> RegistroNotasSerieD::itensNota() const {
    QVector<ItemNotaSerieD> r;
    for (const ItemEditado& e : itens_) r << e.item;
    return r;
}

Valor RegistroNotasSerieD::totalNota() const { return totalExibido_ ? *totalExibido_ : TotalNotaSerieD(itensNota()); }

bool RegistroNotasSerieD::ValideNota() {
    if (vendedorCodigoPemu_ <= 0 || vendedorIndice_ < 0) {
        erroNotaSerieD(QStringLiteral("Informe o vendedor responsável."));
        return false;
    }
    if (!ConfiraSenhaFuncionario(vendedorIndice_, campos.senha.trimmed().toUpper())) {
        erroNotaSerieD(QStringLiteral("Senha inválida."));
        return false;
    }
    if (campos.cliente.trimmed().isEmpty()) {
        erroNotaSerieD(QStringLiteral("Informe o nome do cliente."));
        return false;
    }
    const QString documento = apenasDigitosNSD(campos.cpfCnpj);
    if (documento.isEmpty()) {
        erroNotaSerieD(QStringLiteral("É necessário identificar um cliente com um CPF/CNPJ válido"));
        return false;
    }
    if (!CPFCNPJValido(documento)) {
        erroNotaSerieD(QStringLiteral("CPF/CNPJ inválido"));
        return false;
    }
    const int32_t numero = TextoToInteiro(campos.numero);
    if (numero <= 0) {
        erroNotaSerieD(QStringLiteral("Informe o número da nota."));
        return false;
    }
    if (NumeroNotaSerieDUtilizado(numero)) {
        erroNotaSerieD(QStringLiteral("Número de nota fiscal já utilizado."));
        return false;
    }
    const int32_t cfop = TextoToInteiro(campos.cfop);
    if (cfop <= 0) {
        erroNotaSerieD(QStringLiteral("Informe a CFOP."));
        return false;
    }
    if (!campos.cfop.trimmed().startsWith('5') && !campos.cfop.trimmed().startsWith('6')) {
        erroNotaSerieD(QStringLiteral("CFOP inválido. O CFOP deverá iniciar com \"5\" ou \"6\"."));
        return false;
    }
    if (TextoToInteiro(campos.cst) <= 0) {
        erroNotaSerieD(QStringLiteral("Informe a CST."));
        return false;
    }
    if (totalNota().bruto() == 0) {
        erroNotaSerieD(QStringLiteral("Informe pelo ao menos um ítem para salvar a nota."));
        return false;
    }
    return true;
}

bool RegistroNotasSerieD::Salve() {
    if (visualizando_) {
        MostreInformacao(QStringLiteral("Alteração em uma nota já emitida não permitida!"));
        return false;
    }
    if (!ValideNota()) return false;
    EmitaBipe();
    if (MostreDialogoMensagem(QStringLiteral("Salvando a nota"), QStringLiteral("Deseja realmente salvar os dados dessa nota?"),
                              mtConfirmation, 0, mrNo, mbYes | mbNo) != mrYes)
        return false;
    NotaSerieD nota;
    nota.caixa = caixa_;
    nota.pdv = frmMain().NumeroPDV;
    nota.dataEmissao = DataToDiaSerial(campos.data);
    nota.horaEmissao = relogio().agora().time().msecsSinceStartOfDay() / 1000;
    nota.numero = TextoToInteiro(campos.numero);
    nota.subserie = campos.subserie.trimmed();
    nota.cfop = TextoToInteiro(campos.cfop);
    nota.cst = TextoToInteiro(campos.cst);
    nota.cliente = clienteCodigoPemu_;
    nota.clienteNome = campos.cliente.trimmed();
    nota.clienteCpfCnpj = apenasDigitosNSD(campos.cpfCnpj);
    nota.vendedor = vendedorCodigoPemu_;
    nota.itens = itensNota();
    const Cabecalho digitados = campos;
    const auto proposta = [&digitados](const NotaSerieD& n) {
        if (!GraveConfiguracaoNSD({n.numero, digitados.subserie.trimmed(), digitados.cfop.trimmed(), digitados.cst.trimmed()}))
            MostreInformacao(QStringLiteral("Erro em disco ao salvar arquivo de configuração!"));
    };
    QString erro;
    switch (GraveNotaSerieD(nota, &erro, proposta)) {
        case GravacaoNotaSerieD::Gravada: break;
        case GravacaoNotaSerieD::ChaveInvalida:
            erroNotaSerieD(QStringLiteral("GENERATOR retornou INDEXFIELD inválido para gravação do novo registro!"));
            return false;
        case GravacaoNotaSerieD::NumeroUtilizado:
            erroNotaSerieD(QStringLiteral("Número de nota fiscal já utilizado."));
            return false;
        case GravacaoNotaSerieD::FalhaItens:
            erroNotaSerieD(QStringLiteral("Erro ao salvar novo registro na tabela \"NFD_ITENS\".\rEntre em contato com a "
                                          "Pemu Sistemas para maiores informações"));
            return false;
        case GravacaoNotaSerieD::FalhaMain:
        case GravacaoNotaSerieD::FalhaConfirmacao:
            erroNotaSerieD(QStringLiteral("Erro ao salvar novo registro na tabela \"NFD_MAIN\".\rEntre em contato com a "
                                          "Pemu Sistemas para maiores informações"));
            return false;
    }
    // Settled only once the invoice stands: a refused invoice leaves its fuelings pending.
    BaixeAbastecimentosNotaSerieD(nota);
    MostreInformacao(QStringLiteral("A nota número ") + digitados.numero.trimmed() + QStringLiteral(" foi salva com sucesso."));
    limpeNota();
    pagina_ = Pagina::Lista;
    UltimaPagina();
    return true;
}


bool BaixeAbastecimentosNotaSerieD(const NotaSerieD& nota) {
    EstadoMain& e = frmMain();
    if (!e.Config.LeituraBombasAtiva) return true;
    bool ok = true;
    for (const ItemNotaSerieD& i : nota.itens) {
        if (i.abastecimento <= 0) continue;
        if (!AtualizeEncerranteBico(i.bicoIndice, i.quantidade, i.encerranteFinal))
            MostreMensagem(QStringLiteral("Erro ao atualizar o encerrante atual do bico aferido!"));
        // A fueling code comes only from the automation, so it is settled there.
        if (!e.BDAutConectado) continue;
        if (!TBDAut::instancia().RealizeBaixaAbastecimentos(
                true, DelimitadorCampos + QString::number(i.abastecimento) + DelimitadorCampos, nota.chave)) {
            ok = false;
            e.CaixaLog(0, QStringLiteral("ERRO SQL ao baixar abastecimento código BD ") + QString::number(i.abastecimento) +
                              QStringLiteral(" na automação para registro de SÉRIE D!"));
            MostreMensagem(QStringLiteral("ERRO SQL ao registrar baixa do abastecimento na automação! Informe ao "
                                          "administrador responsável antes de continuar o registro de vendas/aferições!"));
        }
    }
    if (!ok) return false;
    TBDAut::instancia().RegistrarAlteracao();
    return true;
}
