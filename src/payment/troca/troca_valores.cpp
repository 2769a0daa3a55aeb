#include "payment/troca/troca_valores.h"

#include "cash/relatorio/leitura_turno.h"
#include "cheques/relacionamento_cheques.h"
#include "common/acesso_funcionarios.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/impressoras_relatorio.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/trava_rede.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/records/arquivo_registros.h"
#include "data/records/layouts_formas_pagamento.h"
#include "data/transacao.h"
#include "payment/escolhas_pagamento.h"
#include "payment/vales/emissao_vales.h"
#include "registry/arquivos_cadastros.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/perfil_acesso.h"
#include "registry/formas/formas_pagamento.h"

#include <optional>

namespace {

constexpr int OpcaoAcessoTroca = 45;
const QString DescricaoAcessoTroca = QStringLiteral("TROCA DE VALORES");
const QString ErroGravacaoTroca = QStringLiteral("Erro ao salvar informações, entre em contato com a PEMU Sistemas!");
const QString ErroServidorTroca =
    QStringLiteral("ATENÇÃO\r\rSEM conexão com o banco de dados SERVIDOR ou sem a tabela da troca de valores! "
                   "A troca NÃO foi registrada e os lançamentos continuam na tela. Verifique e tente novamente.");

FormaTrocaValores formaDe(const RegFormaPagamento& r) {
    return FormaTrocaValores{r.leia<"INDEXFIELD">(), r.leia<"CODIGOID">(), r.leia<"CODIGOPEMU">(), int(r.leia<"TIPO">()),
                             r.leia<"DESCRICAO">().trimmed()};
}

bool chequeRecebido(int tipo) { return tipo == 2 || tipo == 3; }

QString chequeTexto(const QString& dados, int campo) { return ReturnCampo(campo, DelimitadorCampos, dados).trimmed(); }

// A received cheque's details, as the line shows them.
QString detalhesChequeRecebido(const QString& dados) {
    QString d;
    const QString numero = chequeTexto(dados, 4), nome = chequeTexto(dados, 6), documento = ReturnSoDigitos(chequeTexto(dados, 0));
    if (!numero.isEmpty()) d += QString::fromUtf8("CHEQUE Nº ") + numero;
    if (!nome.isEmpty()) d += QStringLiteral(",  ") + nome;
    if (!documento.isEmpty()) d += QStringLiteral("  ") + FormateCPFCNPJ(documento);
    if (!d.isEmpty()) d += u'.';
    return d;
}

QString justifiqueEsquerda(const QString& t, int n) { return t.left(n).leftJustified(n); }
QString justifiqueDireita(const QString& t, int n) { return t.right(n).rightJustified(n); }
QString centralize(const QString& t, int n) {
    const QString c = t.left(n);
    return QString((n - c.size()) / 2, u' ') + c;
}

}  // namespace

TrocaValores::TrocaValores(int32_t caixa, int32_t cliente, OpcoesTrocaValores opcoes)
    : caixa_(caixa), cliente_(cliente > 0 ? cliente : 0), opcoes_(std::move(opcoes)) {
    informeCheque = [](int32_t forma, Valor valor, QString& cheque) { return InformeCheques(forma, valor, cheque); };
    // The side lists in file order; an unreadable file leaves them empty.
    VarraArquivo<LayoutFormaPagamento>(ArquivoDados(ArquivoFormasPagamento), [this](const RegFormaPagamento& r, int64_t) {
        if (r.leia<"DELETED">()) return false;
        if (opcoes_.FormasRecebimento.contains(r.leia<"INDEXFIELD">())) formasRecebimento_ << formaDe(r);
        if (opcoes_.FormasTroco.contains(r.leia<"INDEXFIELD">())) formasTroco_ << formaDe(r);
        return false;
    });
}

// --- The employee in charge -----------------------------------------------------------------

void TrocaValores::ResponsavelExit(const QString& codigo) {
    codigoResponsavel_.clear();
    nomeResponsavel_.clear();
    senha_.clear();
    indiceResponsavel_ = pemuResponsavel_ = 0;
    int32_t numero = SoDigitos(codigo.trimmed()) ? codigo.trimmed().toInt() : 0;
    int32_t indice = numero > 0 ? ReturnIndexFuncionario_ByCodigo(numero) : 0;
    while (indice <= 0) {
        // An empty or unknown code: the pick list, until a choice or none.
        const int32_t escolhido = EscolhaFuncionarioPagamento(QString());
        if (escolhido < 0) return;
        RegFuncionario f;
        if (!ReturnFuncionario_ByIndex(f, escolhido)) break;
        indice = ReturnIndexFuncionario_ByCodigo(f.leia<"CODIGO">());
        if (indice <= 0) indice = escolhido;
    }
    RegFuncionario f;
    if (!ReturnFuncionario_ByIndex(f, indice)) {
        MostreMensagem(QString::fromUtf8("Erro ao Ler Informações do Funcionário Digitado!"));
        return;
    }
    codigoResponsavel_ = IntToStrZeros(3, f.leia<"CODIGO">());
    nomeResponsavel_ = f.leia<"NOME">().trimmed();
    indiceResponsavel_ = f.leia<"INDEXFIELD">();
    pemuResponsavel_ = f.leia<"CODIGOPEMU">();
}

// --- Lines ----------------------------------------------------------------------------------

bool TrocaValores::FormaRecebida(const QString& codigo, FormaTrocaValores& forma) const {
    forma = FormaTrocaValores();
    const int32_t n = TextoToInteiro(codigo.trimmed());
    RegFormaPagamento r;
    if (n <= 0 || !ReturnFormaPagamento_ByCodigo(n, r) || r.leia<"DELETED">()) return false;
    if (!opcoes_.FormasRecebimento.contains(r.leia<"INDEXFIELD">())) {
        MostreInformacao(QString::fromUtf8("Forma de pagamento selecionada não permitida."));
        return false;
    }
    forma = formaDe(r);
    return true;
}

bool TrocaValores::FormaTroco(const QString& codigo, FormaTrocaValores& forma) const {
    forma = FormaTrocaValores();
    const int32_t n = TextoToInteiro(codigo.trimmed());
    if (n <= 0) return false;
    RegFormaPagamento r;
    if (!ReturnFormaPagamento_ByCodigo(n, r) || r.leia<"DELETED">()) {
        MostreInformacao(QString::fromUtf8("Forma de pagamento selecionada não é válida."));
        return false;
    }
    if (!opcoes_.FormasTroco.contains(r.leia<"INDEXFIELD">())) {
        MostreInformacao(QString::fromUtf8("Forma de pagamento selecionada não permitida."));
        return false;
    }
    forma = formaDe(r);
    return true;
}

bool TrocaValores::duplicada(const QList<LinhaTrocaValores>& lista, int32_t codigo, int linha) const {
    for (int i = 0; i < lista.size(); ++i)
        if (i != linha && lista[i].forma.codigo == codigo) return true;
    return false;
}

void TrocaValores::escreva(QList<LinhaTrocaValores>& lista, LinhaTrocaValores l, int linha) {
    if (linha >= 0 && linha < lista.size()) {
        l.seq = lista[linha].seq;
        lista[linha] = l;
        return;
    }
    l.seq = lista.isEmpty() ? 1 : lista.last().seq + 1;
    lista << l;
}

bool TrocaValores::formaAceita(const QList<LinhaTrocaValores>& lista, const FormaTrocaValores& forma, int linha,
                               const char* lado) const {
    if (forma.codigo <= 0) {
        MostreInformacao(QString::fromUtf8("Selecione uma forma de pagamento válida."));
        return false;
    }
    if (duplicada(lista, forma.codigo, linha)) {
        MostreInformacao(QString::fromUtf8("Forma de pagamento já relacionada como ") + QLatin1String(lado) +
                         QStringLiteral(". Verifique"));
        return false;
    }
    return true;
}

bool TrocaValores::ConfirmeRecebido(const FormaTrocaValores& forma, const QString& detalhes, const QString& valor, int linha) {
    if (!formaAceita(recebidos_, forma, linha, "recebimento")) return false;
    LinhaTrocaValores l;
    l.forma = forma;
    l.valor = TextoToValor(FormateTextoMilhar(valor, 2));
    l.detalhes = detalhes.trimmed().left(16);
    if (chequeRecebido(forma.tipo)) {
        // The cheques received go to a table keyed by exchange and register: one per exchange,
        // refused here rather than when the whole exchange is stored.
        for (int i = 0; i < recebidos_.size(); ++i)
            if (i != linha && chequeRecebido(recebidos_[i].forma.tipo)) {
                MostreInformacao(QString::fromUtf8("Apenas um cheque pode ser recebido em cada troca de valores."));
                return false;
            }
        QString cheque;
        if (!informeCheque || !informeCheque(forma.indice, l.valor, cheque)) return false;
        l.dados = cheque;
        l.detalhes = detalhesChequeRecebido(cheque);
    }
    escreva(recebidos_, l, linha);
    return true;
}

bool TrocaValores::ConfirmeTroco(const FormaTrocaValores& forma, const QString& detalhes, const QString& valor, int linha) {
    if (!formaAceita(trocos_, forma, linha, "troco")) return false;
    LinhaTrocaValores l;
    l.forma = forma;
    l.valor = TextoToValor(FormateTextoMilhar(valor, 2));
    l.detalhes = detalhes.trimmed().left(16);
    if (forma.codigoPemu == CodigoFormaPemu::ValeCompra) {
        // A line edited again keeps its vouchers unless they are described anew.
        const bool mesma = linha >= 0 && linha < trocos_.size() && trocos_[linha].forma.indice == forma.indice &&
                           !trocos_[linha].dados.isEmpty();
        const QString pendente = mesma ? trocos_[linha].dados : descrevaVales ? descrevaVales(caixa_) : QString();
        DadosEmissaoVale d;
        if (pendente.isEmpty() || !LeiaLinhaValePendente(pendente, d) || d.total <= Valor()) return false;
        const QString total = ValorToTextoMilhar(2, d.total);
        const QString de = DataToDDMMAA(d.validadeDe), ate = DataToDDMMAA(d.validadeAte);
        l.detalhes = d.parcelas <= 1 ? QString::fromUtf8("1 VALE COMPRA DE ") + total + QString::fromUtf8(", VÁLIDO DE: ") + de +
                                           QString::fromUtf8(" ATÉ ") + ate
                                     : QString::number(d.parcelas) + QStringLiteral(" VALES COMPRA TOTAL: ") + total +
                                           QString::fromUtf8(", VÁLIDOS DE: ") + de + QString::fromUtf8(" ATÉ ") + ate;
        l.valor = d.total;
        l.dados = pendente;
    } else if (forma.codigoPemu == CodigoFormaPemu::NuncaOferecida) {
        // The change cheque comes only through its panel; a line edited again keeps its cheque.
        if (!(linha >= 0 && linha < trocos_.size() && trocos_[linha].chequeTroco > 0)) return false;
        const LinhaTrocaValores& antes = trocos_[linha];
        l.detalhes = antes.detalhes;
        l.valor = antes.valor;
        l.dados = antes.dados;
        l.chequeTroco = antes.chequeTroco;
        l.deposito = antes.deposito;
    }
    escreva(trocos_, l, linha);
    return true;
}

// --- The change-cheque relation panel ------------------------------------------------------

QList<ChequeTrocoLivre> TrocaValores::LocalizeChequesTroco(int32_t numero) {
    cheque_ = ChequeTrocoLivre();
    QList<ChequeTrocoLivre> livres;
    if (numero <= 0) return livres;
    QList<int32_t> usados;
    for (const LinhaTrocaValores& l : std::as_const(trocos_))
        if (l.chequeTroco > 0) usados << l.chequeTroco;
    switch (LocalizeChequeTroco(numero, usados, livres)) {
    case BuscaChequeTroco::Encontrados: break;
    case BuscaChequeTroco::TodosUsados: MostreInformacao(QStringLiteral("Cheque-troco utilizado anteriormente!")); break;
    case BuscaChequeTroco::NaoEncontrado:
        MostreInformacao(QString::fromUtf8("Cheque Nº ") + IntToStrZeros(6, numero) + QString::fromUtf8(" não encontrado!"));
        break;
    }
    return livres;
}

bool TrocaValores::EscolhaChequeTroco(const ChequeTrocoLivre& cheque) {
    if (cheque.indice <= 0) return false;
    for (const LinhaTrocaValores& l : std::as_const(trocos_))
        if (l.chequeTroco == cheque.indice) {
            MostreInformacao(QString::fromUtf8("Este cheque-troco já foi relacionado anteriormente!"));
            return false;
        }
    cheque_ = cheque;
    return true;
}

QString TrocaValores::DepositoProposto() { return AdieFimDeSemana(SomeDiasData(ReturnDataAtual(), 1)); }

bool TrocaValores::SalveChequeTroco(const FormaTrocaValores& forma, const QString& valor, const QString& deposito, int linha) {
    if (cheque_.indice <= 0) {
        MostreInformacao(QStringLiteral("Selecione um cheque-troco antes de prosseguir."));
        return false;
    }
    const Valor v = cheque_.valor > Valor() ? cheque_.valor : TextoToValor(FormateTextoMilhar(valor, 2));
    if (v <= Valor()) {
        MostreInformacao(QStringLiteral("Informe um valor para o cheque informado."));
        return false;
    }
    if (!DataValida(deposito)) {
        MostreInformacao(QString::fromUtf8("Informe a data de depósito do cheque informado."));
        return false;
    }
    const int dias = ReturnDiasEntreDatas(ReturnDataAtual(), deposito);
    if (DataToDiaSerial(deposito) < DataToDiaSerial(ReturnDataAtual())) {
        MostreInformacao(QString::fromUtf8("A data de depósito não pode ser inferior à data atual."));
        return false;
    }
    if (dias > 90) {
        MostreInformacao(QString::fromUtf8("O prazo máximo para troco pré-datado é de 90 dias à partir da data atual."));
        return false;
    }
    if (!formaAceita(trocos_, forma, linha, "troco")) return false;
    LinhaTrocaValores l;
    l.forma = forma;
    l.valor = v;
    l.detalhes = QString::fromUtf8("CHEQUE TROCO Nº ") + QString::number(cheque_.numero) + QStringLiteral(" DO BANCO ") +
                 cheque_.banco + QString::fromUtf8(". DEPÓSITO EM ") + deposito + u'.';
    l.chequeTroco = cheque_.indice;
    l.deposito = deposito;
    l.dados = DelimitadorCampos + QStringLiteral("1") + DelimitadorCampos + DelimitadorCampos + QString::number(cheque_.indice) +
              DelimitadorCampos + DelimitadorCampos + deposito + DelimitadorCampos;
    escreva(trocos_, l, linha);
    cheque_ = ChequeTrocoLivre();
    return true;
}

bool TrocaValores::ExcluaLinha(bool troco, int linha) {
    QList<LinhaTrocaValores>& lista = troco ? trocos_ : recebidos_;
    if (linha < 0 || linha >= lista.size()) return false;
    if (MostreDialogoMensagem(QStringLiteral("Troca de valores"), QStringLiteral("Deseja excluir o lançamento selecionado?"),
                              mtConfirmation, 0, mrNo, mbYes | mbNo) != mrYes)
        return false;
    lista.removeAt(linha);
    return true;
}

Valor TrocaValores::totalRecebidos() const {
    Valor t;
    for (const LinhaTrocaValores& l : recebidos_) t += l.valor;
    return t;
}

Valor TrocaValores::totalTroco() const {
    Valor t;
    for (const LinhaTrocaValores& l : trocos_) t += l.valor;
    return t;
}

bool TrocaValores::PodeFechar() const {
    if (recebidos_.isEmpty() && trocos_.isEmpty()) return true;
    MostreInformacao(QString::fromUtf8("Já existem lançamentos realizados, exclua-os antes de fechar a tela!"));
    return false;
}

// --- Registration ---------------------------------------------------------------------------

bool TrocaValores::VerifiqueAcesso() {
    RegPerfilAcessoFuncionario perfil;
    if (!ReturnPerfilAcesso_ByIndex(indiceResponsavel_, perfil)) {
        MostreInformacao(QString::fromUtf8("Configurações de acesso do usuário NÃO definidas no software gerencial! Entre em "
                                           "contato com o gerente solicitando este procedimento!"));
        return false;
    }
    RegFuncionario f;
    if (!ReturnFuncionario_ByIndex(f, indiceResponsavel_)) {
        MostreErro(QString::fromUtf8("Erro de leitura no cadastro do funcionário ") +
                                         QString::number(indiceResponsavel_) + u'!');
        return false;
    }
    const QString nome = f.leia<"NOME">().trimmed();
    if (PosicaoPerfilPermite(FlagsPerfilAcesso(perfil), OpcaoAcessoTroca)) {
        LogAcesso::autorizado(nome, DescricaoAcessoTroca);
        return true;
    }
    LogAcesso::negado(nome, DescricaoAcessoTroca);
    MostreInformacao(QString::fromUtf8("ATENÇÃO\r\rAcesso NÃO autorizado a esta opção!"));
    return false;
}

bool TrocaValores::ConfiraResponsavel() {
    if (pemuResponsavel_ <= 0) {
        MostreInformacao(QString::fromUtf8("Identifique o(a) vendedor(a) responsável pelo registro do troco!"));
        return false;
    }
    if (!VerifiqueAcesso()) return false;
    if (senha_.trimmed().isEmpty()) {
        MostreErro(QString::fromUtf8("Informe uma senha válida."));
        return false;
    }
    CadastroFuncionarios* cadastro = cadastroFuncionarios();
    if (!cadastro || !cadastro->confiraSenha(indiceResponsavel_, senha_)) {
        MostreErro(QString::fromUtf8("Senha incorreta/inválida!"));
        return false;
    }
    return true;
}

bool TrocaValores::Registre() {
    // Once per screen: a second press while the vouchers are being issued, or after the attempt,
    // does nothing.
    if (registrando_ || fechada_) return false;
    if (totalRecebidos() != totalTroco()) {
        MostreInformacao(QString::fromUtf8("O total dado em troco não fecha com o total de recebimentos. Verifique"));
        return false;
    }
    if (!ConfiraResponsavel()) return false;
    registrando_ = true;
    registroParcial_ = false;
    gravada_ = RegistreTroca();
    registrando_ = false;
    // An exchange that stored nothing keeps its lines on the screen for another try.
    fechada_ = gravada_ || registroParcial_;
    frmMain().ProcessandoFechar();
    return gravada_;
}

bool TrocaValores::RegistreTroca() {
    TBD& bd = BD();
    // Without the server's database nothing can be stored: said, and the lines stay.
    if (!bd.FB_ConexaoSERVERAtiva(false)) {
        MostreErro(ErroServidorTroca);
        return false;
    }
    ConsultaPtr q;
    TransacaoPtr t;
    bd.FB_CriarQueryServer(q, t);
    if (!q || !t || !bd.FB_TabelaExiste(*q, QStringLiteral("TROCA_VALORES_MAIN"))) {
        MostreErro(ErroServidorTroca);
        return false;
    }
    q.reset();
    const auto falhe = [&](const QString& mensagem) {
        if (t->ativa()) t->desfaca();
        MostreErro(mensagem);
        return false;
    };
    // Two tills must not give one cheque: checked free and marked under the cheques' lock,
    // against the marks and the rows recorded by sales and by other exchanges.
    std::optional<TravaArquivoControle> trava;
    bool comCheque = false;
    for (const LinhaTrocaValores& l : std::as_const(trocos_)) comCheque = comCheque || l.chequeTroco > 0;
    if (comCheque) {
        OpcoesTravaRede opcoes;
        opcoes.aguardar = true;
        trava.emplace(QString::fromLatin1(TravaChequesTroco), opcoes);
        if (!trava->obtida()) {
            MostreMensagem(QString::fromUtf8("ATENÇÃO\rOs cheques-troco estão em uso por outra estação. Tente novamente!"));
            return false;
        }
    }
    if (!t->inicie()) return falhe(ErroGravacaoTroca);
    for (const LinhaTrocaValores& l : std::as_const(trocos_)) {
        if (l.chequeTroco <= 0) continue;
        Consulta c(t->conexao(), t.get());
        c.definaSQL(QStringLiteral("select (select count(*) from CUPOM_TROCO where COD_TIPO_TROCO = 1 and COD_AUX_TIPOTROCO = :C) + "
                                   "(select count(*) from TROCA_VALORES_TROCO where TIPO_ORIGEM = 1 and IDX_ORIGEM = :C) as N "
                                   "from RDB$DATABASE"));
        c.parametro(QStringLiteral("C"), l.chequeTroco);
        if (!c.abra()) return falhe(ErroGravacaoTroca);
        if (c.campo(QStringLiteral("N")).inteiro() > 0 || ChequeTrocoMarcado(l.chequeTroco)) {
            t->desfaca();
            MostreInformacao(QStringLiteral("Cheque-troco utilizado anteriormente!"));
            return false;
        }
    }
    {
        Consulta g(t->conexao(), t.get());
        id_ = bd.FB_ProximoGenID(g, QStringLiteral("GEN_TROCA_VALORES_MAIN"));
    }
    if (id_ <= 0) return falhe(ErroGravacaoTroca);
    dataMovimento_ = ReturnDataAtual();
    horaMovimento_ = ReturnHoraAtual().left(5);
    Consulta m(t->conexao(), t.get());
    m.definaSQL(QStringLiteral("insert into TROCA_VALORES_MAIN (INDEXFIELD, COD_CAIXA, USUARIO_RESPONSAVEL_ID, "
                               "RESPONSAVEL_CODPEMU, CLIENTES_MAIN_ID, DATA_MOVIMENTO, HORA_MOVIMENTO) values (:ID, :CAIXA, "
                               ":USUARIO, :CODPEMU, :CLIENTE, :DATA, :HORA)"));
    m.parametro(QStringLiteral("ID"), id_);
    m.parametro(QStringLiteral("CAIXA"), caixa_);
    m.parametro(QStringLiteral("USUARIO"), indiceResponsavel_);
    m.parametro(QStringLiteral("CODPEMU"), pemuResponsavel_);
    m.parametro(QStringLiteral("CLIENTE"), cliente_);
    m.parametro(QStringLiteral("DATA"), DataToDiaSerial(dataMovimento_));
    m.parametro(QStringLiteral("HORA"), HoraToMinutosComSinal(horaMovimento_));
    if (!m.execute()) return falhe(ErroGravacaoTroca);
    const auto insiraLinha = [&](const char* tabela, const LinhaTrocaValores& l, int origem, int32_t idOrigem) {
        Consulta c(t->conexao(), t.get());
        c.definaSQL(QStringLiteral("insert into ") + QLatin1String(tabela) +
                    QStringLiteral(" (TROCA_VALORES_MAIN_ID, SEQ, FORMAPG_MAIN_ID, FORMAPG_MAIN_CODIGO, FORMAPG_MAIN_CODPEMU, "
                                   "VALOR, TIPO_ORIGEM, IDX_ORIGEM) values (:ID, :SEQ, :FORMA, :CODIGO, :CODPEMU, :VALOR, "
                                   ":TIPO_ORIGEM, :IDX_ORIGEM)"));
        c.parametro(QStringLiteral("ID"), id_);
        c.parametro(QStringLiteral("SEQ"), l.seq);
        c.parametro(QStringLiteral("FORMA"), l.forma.indice);
        c.parametro(QStringLiteral("CODIGO"), l.forma.codigo);
        c.parametro(QStringLiteral("CODPEMU"), l.forma.codigoPemu);
        c.parametro(QStringLiteral("VALOR"), l.valor.corte(2));
        c.parametro(QStringLiteral("TIPO_ORIGEM"), origem);
        c.parametro(QStringLiteral("IDX_ORIGEM"), idOrigem);
        return c.execute();
    };
    for (const LinhaTrocaValores& l : std::as_const(recebidos_))
        if (!insiraLinha("TROCA_VALORES_RECEBIMENTOS", l, 0, 0)) return falhe(ErroGravacaoTroca);
    // A voucher line goes in with its origin and no voucher yet: the vouchers are issued only
    // once the exchange is committed.
    for (const LinhaTrocaValores& l : std::as_const(trocos_)) {
        const bool vale = l.forma.codigoPemu == CodigoFormaPemu::ValeCompra;
        if (!insiraLinha("TROCA_VALORES_TROCO", l, vale ? 2 : (l.chequeTroco > 0 ? 1 : 0), vale ? 0 : l.chequeTroco))
            return falhe(ErroGravacaoTroca);
    }
    for (const LinhaTrocaValores& l : std::as_const(recebidos_)) {
        if (l.dados.isEmpty()) continue;
        Consulta g(t->conexao(), t.get());
        const int32_t idCheque = bd.FB_ProximoGenID(g, QStringLiteral("GEN_TROCA_VAL_CHEQUES_RECEBIDOS"));
        if (idCheque <= 0) continue;
        const auto campo = [&](int n, int tamanho) { return chequeTexto(l.dados, n).left(tamanho); };
        Consulta c(t->conexao(), t.get());
        c.definaSQL(QStringLiteral(
            "insert into TROCA_VAL_CHEQUES_RECEBIDOS (INDEXFIELD, TROCA_VALORES_MAIN_ID, CAIXA_MAIN_ID, BANCO, AGENCIA, CONTA, "
            "NUMERO_CHEQUE, VALOR, NOME, TELEFONE, ENDERECO, CODIGO_TRANSACAO, VEICULO, PLACA, CPFCNPJ_EMISSOR, AUTORIZADO_POR, "
            "CMC7) values (:INDEXFIELD, :ID, :CAIXA, :BANCO, :AGENCIA, :CONTA, :NUMERO, :VALOR, :NOME, :TELEFONE, :ENDERECO, "
            ":TRANSACAO, :VEICULO, :PLACA, :CPFCNPJ, :AUTORIZADO, :CMC7)"));
        c.parametro(QStringLiteral("INDEXFIELD"), idCheque);
        c.parametro(QStringLiteral("ID"), id_);
        c.parametro(QStringLiteral("CAIXA"), caixa_);
        c.parametro(QStringLiteral("BANCO"), campo(1, 3));
        c.parametro(QStringLiteral("AGENCIA"), campo(2, 4));
        c.parametro(QStringLiteral("CONTA"), campo(3, 10));
        c.parametro(QStringLiteral("NUMERO"), campo(4, 6));
        c.parametro(QStringLiteral("VALOR"), TextoToValor(campo(5, 20)).corte(2));
        c.parametro(QStringLiteral("NOME"), campo(6, 40));
        c.parametro(QStringLiteral("TELEFONE"), campo(7, 15));
        c.parametro(QStringLiteral("ENDERECO"), campo(8, 100));
        c.parametro(QStringLiteral("TRANSACAO"), campo(9, 10));
        c.parametro(QStringLiteral("VEICULO"), campo(10, 20));
        c.parametro(QStringLiteral("PLACA"), campo(11, 8));
        c.parametro(QStringLiteral("CPFCNPJ"), campo(0, 14));
        c.parametro(QStringLiteral("AUTORIZADO"), TextoToInteiro(campo(12, 12)));
        c.parametro(QStringLiteral("CMC7"), campo(13, 40));
        if (!c.execute()) return falhe(ErroGravacaoTroca);
    }
    if (!t->confirme()) return falhe(ErroGravacaoTroca);
    // The vouchers after the commit: the back office issues them at once, so they are issued only
    // for an exchange whose money is recorded. One refused takes the exchange out again.
    bool algumVale = false;
    for (const LinhaTrocaValores& l : std::as_const(trocos_)) {
        if (l.forma.codigoPemu != CodigoFormaPemu::ValeCompra) continue;
        DadosEmissaoVale d;
        QStringList vales;
        if (!LeiaLinhaValePendente(l.dados, d) || !EmitaValesCompra(d, vales) || vales.isEmpty()) {
            if (!algumVale && desfacaTrocaGravada()) {
                MostreErro(QString::fromUtf8("Erro ao emitir vale compra. Gravação de todos os registos interrompida. "
                                             "Entre em contato com a PEMU Sistemas!"));
                return false;
            }
            registroParcial_ = true;
            frmMain().SystemLog(QStringLiteral("Troca de valores ") + QString::number(id_) +
                                QString::fromUtf8(" registrada sem os vales-compra do troco."));
            MostreErro(QString::fromUtf8("Erro ao emitir vale compra. A troca de valores ") + QString::number(id_) +
                       QString::fromUtf8(" ficou registrada sem os vales-compra do troco. Entre em contato com a PEMU Sistemas!"));
            return false;
        }
        algumVale = true;
        const int32_t idVale = TextoToInteiro(ReturnCampo(0, DelimitadorCampos, vales.first()));
        if (!atualizeOrigemVale(l.seq, idVale))
            frmMain().SystemLog(QStringLiteral("Troca de valores ") + QString::number(id_) +
                                QString::fromUtf8(": vale-compra ") + QString::number(idVale) +
                                QString::fromUtf8(" emitido sem a origem na linha do troco."));
    }
    // Marked once the rows are committed: an exchange rolled back leaves no cheque marked.
    for (const LinhaTrocaValores& l : std::as_const(trocos_)) {
        if (l.chequeTroco <= 0) continue;
        RegUsoChequeTroco uso;
        uso.grave<"INDEXFIELD_CHEQUE">(l.chequeTroco);
        uso.grave<"ORIGEM">(int16_t(9));
        uso.grave<"COD_CAIXA">(caixa_);
        uso.grave<"ID_DOCUMENTO">(id_);
        uso.grave<"DATA_DEPOSITO">(DataToDiaSerial(l.deposito));
        uso.grave<"VALOR">(l.valor);
        if (const uint8_t r = GraveUsoChequeTroco(uso); r != 0)
            frmMain().SystemLog(QStringLiteral("Marca de uso do cheque-troco ") + QString::number(l.chequeTroco) +
                                QString::fromUtf8(" da troca de valores não gravada (") + QString::number(r) + u')');
    }
    trava.reset();
    // The receipt; a printing failure does not undo the exchange.
    frmMain().MostrarStatus(QStringLiteral("Comunicando com a impressora, aguarde..."));
    if (ImpressoraFiscalRelatorios* impressora = impressoraFiscalRelatorios()) {
        const int r = impressora->ImprimaRelatorioGerencial(LinhasComprovante(LarguraRelatorioCaixa()), frmMain().PortaECF);
        if (frmMain().PortaECF > 0 && r != 0) impressora->MostraErro(r);
    }
    frmMain().MostrarStatus(QString());
    return true;
}

bool TrocaValores::desfacaTrocaGravada() {
    TBD& bd = BD();
    ConsultaPtr q;
    TransacaoPtr t;
    bd.FB_CriarQueryServer(q, t);
    if (!q || !t || !t->inicie()) return false;
    q.reset();
    for (const char* tabela : {"TROCA_VAL_CHEQUES_RECEBIDOS", "TROCA_VALORES_TROCO", "TROCA_VALORES_RECEBIMENTOS"}) {
        Consulta c(t->conexao(), t.get());
        c.definaSQL(QStringLiteral("delete from ") + QLatin1String(tabela) + QStringLiteral(" where TROCA_VALORES_MAIN_ID = :ID"));
        c.parametro(QStringLiteral("ID"), id_);
        if (!c.execute()) return t->desfaca(), false;
    }
    Consulta m(t->conexao(), t.get());
    m.definaSQL(QStringLiteral("delete from TROCA_VALORES_MAIN where INDEXFIELD = :ID"));
    m.parametro(QStringLiteral("ID"), id_);
    if (!m.execute()) return t->desfaca(), false;
    return t->confirme();
}

bool TrocaValores::atualizeOrigemVale(int32_t seq, int32_t idVale) {
    TBD& bd = BD();
    ConsultaPtr q;
    TransacaoPtr t;
    bd.FB_CriarQueryServer(q, t);
    if (!q || !t || !t->inicie()) return false;
    q.reset();
    Consulta c(t->conexao(), t.get());
    c.definaSQL(QStringLiteral("update TROCA_VALORES_TROCO set IDX_ORIGEM = :VALE where TROCA_VALORES_MAIN_ID = :ID and SEQ = :SEQ"));
    c.parametro(QStringLiteral("VALE"), idVale);
    c.parametro(QStringLiteral("ID"), id_);
    c.parametro(QStringLiteral("SEQ"), seq);
    if (!c.execute()) return t->desfaca(), false;
    return t->confirme();
}

QStringList TrocaValores::LinhasComprovante(int w) const {
    const EstadoMain& e = frmMain();
    QStringList l;
    l << centralize(UpperCaseAcentuado(e.NomeFantasia.trimmed()), w);
    l << centralize(UpperCaseAcentuado(e.Logradouro.trimmed() + QStringLiteral(" - ") + e.Bairro.trimmed()), w);
    l << centralize(UpperCaseAcentuado(e.Cidade.trimmed() + QStringLiteral(" - ") + e.UF.trimmed()), w);
    l << QStringLiteral("CNPJ: ") + e.CNPJ.trimmed() << QStringLiteral("IE: ") + e.InscricaoEstadual.trimmed()
      << QStringLiteral("IM: ");
    l << centralize(QStringLiteral("TROCA DE VALORES"), w) << QString();
    const QString traco(w, u'-');
    l << justifiqueEsquerda(QStringLiteral("FORMA DE PGTO"), w - 10) + justifiqueDireita(QStringLiteral("VALOR R$"), 10);
    l << QStringLiteral("DADOS ADICIONAIS") << traco;
    const auto linha = [&](const LinhaTrocaValores& t, bool detalhes) {
        l << justifiqueEsquerda(UpperCaseSemAcentos(t.forma.descricao), w - 10) + justifiqueDireita(ValorToTextoMilhar(2, t.valor), 10);
        if (!detalhes) return;
        QString d = t.detalhes;
        if (chequeRecebido(t.forma.tipo) && !t.dados.isEmpty()) {
            const QString documento = ReturnSoDigitos(chequeTexto(t.dados, 0));
            d = QString::fromUtf8("CHEQUE Nº ") + chequeTexto(t.dados, 4) + u' ' + chequeTexto(t.dados, 6) + u' ' +
                (documento.isEmpty() ? QString() : FormateCPFCNPJ(documento));
        }
        if (!d.trimmed().isEmpty()) l << d.trimmed().left(w);
    };
    for (const LinhaTrocaValores& t : recebidos_) linha(t, true);
    l << QString() << QString();
    l << justifiqueEsquerda(QStringLiteral("TROCO R$"), w - 10) + justifiqueDireita(QStringLiteral("VALOR R$"), 10) << traco;
    for (const LinhaTrocaValores& t : trocos_) linha(t, false);
    l << traco;
    return l;
}
