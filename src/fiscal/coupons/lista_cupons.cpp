#include "fiscal/coupons/lista_cupons.h"

#include "cash/caixas.h"
#include "cash/turnos.h"
#include "common/calendario.h"
#include "common/config_ini.h"
#include "common/dialogs/frmsenha_func.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "registry/clientes/clientes.h"
#include "data/records/arquivo_registros.h"
#include "data/records/layouts_caixas.h"
#include "data/records/layouts_clientes.h"
#include "data/records/registros_ordenados.h"
#include "fiscal/coupons/registros_cupons.h"
#include "registry/employees/funcionarios.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <Qt>
#include <algorithm>
#include <memory>

namespace lista_cupons {

QString TurnoDoBanco(int32_t codCaixa) { return DescricaoTurnoCupom(codCaixa); }

}  // namespace lista_cupons

QString DescricaoTurnoCupom(int32_t codCaixa) {
    RegCaixaTotal turno;
    if (!LeiaCaixaTotal(codCaixa, turno)) return {};
    RegCaixa caixa;
    const int32_t codigo = turno.leia<"CAIXA">();
    if (!LeiaRegCaixa(codigo, caixa)) return QStringLiteral("TURNO CODIGO BD ") + QString::number(codigo) + QStringLiteral("NAO ENCONTRADO");
    return caixa.leia<"DESCRICAO">().trimmed();
}

namespace lista_cupons {

QString NomeCliente(const RegCupom& r) {
    if (r.leia<"CLIENTE_COD">() < 1) return r.leia<"CLIENTE_NOME">().trimmed();
    RegCliente c;
    return ReturnCliente_ByIndex(c, r.leia<"CLIENTE_COD">()) ? c.leia<"NOME">().trimmed() : QString();
}

}  // namespace lista_cupons

using namespace lista_cupons;

const QStringList& ListaCupons::Cabecalhos() {
    static const QStringList c = {QStringLiteral("Nº Cupom"), QStringLiteral("Data"),     QStringLiteral("Hora"),
                                  QStringLiteral("ST"),       QStringLiteral("ECF"),      QStringLiteral("Turno"),
                                  QStringLiteral("Vendedor"), QStringLiteral("Cliente"),  QStringLiteral("Placa"),
                                  QStringLiteral("Km"),       QStringLiteral("Total R$"), QStringLiteral("GT Fim CF"),
                                  QStringLiteral("Dif.GT R$")};
    return c;
}

ListaCupons::ListaCupons(int porPagina) : linhasPorPagina(porPagina), descricaoTurno(&TurnoDoBanco) { LimpeGrade(); }

void ListaCupons::LimpeGrade() {
    LinhaListaCupom vazia;
    for (int i = 0; i < Colunas; ++i) vazia.celulas << QString();
    linhas = {vazia};
    selecionada = 0;
}

int32_t ListaCupons::chaveSelecionada() const {
    return selecionada >= 0 && selecionada < linhas.size() ? linhas[selecionada].chave : 0;
}

namespace lista_cupons {

// One loading operation: the coupon file and the lookups it needs, opened once.
class Leitor {
public:
    explicit Leitor(const ListaCupons& lista) : lista_(lista) {
        arquivo_ = abraArquivoRegistros(ArquivoCupomDAT(), RegCupom::Tamanho, ModoAbertura::Leitura);
        n_ = arquivo_ ? arquivo_->quantidade() : -1;
    }
    bool aberto() const { return arquivo_ && n_ >= 0; }
    int64_t quantidade() const { return n_; }
    bool leia(int64_t registro, LinhaListaCupom& linha) {
        RegCupom r;
        if (registro < 0 || registro >= n_ || !arquivo_->posicione(registro) || !arquivo_->leia(r.dados())) return false;
        linha = monte(r, registro);
        return true;
    }

private:
    LinhaListaCupom monte(const RegCupom& r, int64_t registro) {
        LinhaListaCupom l;
        l.chave = r.chave();
        l.registro = registro;
        const int32_t coo = r.leia<"NUMERO_COO">();
        l.celulas << (coo < 1 ? QStringLiteral("--") : IntToStrZeros(8, coo));
        l.celulas << DataToDDMMAA(r.leia<"DATA">());
        l.celulas << r.leia<"HORA">();
        l.celulas << (Cupom_UsoDenegado(r) ? QStringLiteral("D") : r.leia<"CANCELADO">() ? QStringLiteral("C") : QStringLiteral("N"));
        QString ecf;
        if (Cupom_IsSerieD(r)) ecf = QStringLiteral("D");
        else if (Cupom_IsNFeCF(r)) ecf = QStringLiteral("NFeCF");
        else if (Cupom_IsNFe(r)) ecf = QStringLiteral("NFe");
        else if (Cupom_IsNFCe(r)) ecf = QStringLiteral("NFCe");
        else ecf = IntToStrZeros(2, r.leia<"IDCOPIA">());
        l.ecfSemDigito = !ecf.contains(QRegularExpression(QStringLiteral("[0-9]")));
        l.celulas << ecf;
        const int32_t caixa = r.leia<"COD_CAIXA">();
        if (!turnos_.contains(caixa)) turnos_[caixa] = caixa > 0 && lista_.descricaoTurno ? lista_.descricaoTurno(caixa) : QString();
        l.celulas << turnos_[caixa];
        const int32_t vendedor = r.leia<"VENDEDOR_COD">();
        QString nomeVendedor;
        if (vendedor >= 1) {
            RegFuncionario f;
            nomeVendedor = ReturnFuncionario_ByIndex(f, vendedor)
                               ? f.leia<"NOME">().trimmed()
                               : QStringLiteral("FUNCIONÁRIO CODIGO BD ") + QString::number(vendedor) + QStringLiteral(" NÃO ENCONTRADO");
        }
        l.celulas << nomeVendedor;
        l.clienteAvulso = r.leia<"CLIENTE_COD">() < 1;
        l.celulas << NomeCliente(r);
        const QString placa = r.leia<"PLACA">();
        l.celulas << (placa.trimmed() == QLatin1String("-") ? QString() : placa.trimmed());
        l.celulas << (r.leia<"ODOMETRO">() >= 1 ? QString::number(r.leia<"ODOMETRO">()) : QString());
        l.celulas << ValorToTextoMilhar(2, r.leia<"TOTAL">());
        Valor ini, fim;
        bool divergencia = false;
        if (ReturnGrandeTotalCupom(r.chave(), ini, fim, &divergencia)) {
            l.celulas << ValorToTextoMilhar(2, fim);
            l.celulas << (divergencia ? ValorToTextoMilhar(2, fim - ini - r.leia<"TOTAL">()) : QString());
        } else {
            l.celulas << QString() << QString();
        }
        l.divergencia = divergencia;
        return l;
    }
    const ListaCupons& lista_;
    std::unique_ptr<ArquivoRegistros> arquivo_;
    int64_t n_ = -1;
    QHash<int32_t, QString> turnos_;
};

// Refuses a loading operation called while another runs.
class Carga {
public:
    explicit Carga(bool& flag) : flag_(flag), livre_(!flag) { flag_ = true; }
    ~Carga() {
        if (livre_) flag_ = false;
    }
    explicit operator bool() const { return livre_; }

private:
    bool& flag_;
    bool livre_;
};

}  // namespace lista_cupons

bool ListaCupons::CarregueListaAPartirDe(int64_t registro, int quantas) {
    Carga carga(carregando_);
    if (!carga) return false;
    if (selecionada != linhas.size() - 1) return true;
    Leitor leitor(*this);
    if (!leitor.aberto()) return false;
    const int lembrada = selecionada;
    int64_t r = vazia() ? registro : registro + 1;
    for (int colocadas = 0; r < leitor.quantidade() && colocadas < quantas; ++r) {
        LinhaListaCupom l;
        if (!leitor.leia(r, l)) {
            MostreMensagem(QStringLiteral("Erro de leitura em disco no arquivo ") + ArquivoCupomDAT() + '!');
            continue;
        }
        if (vazia()) linhas[0] = l;
        else {
            if (linhas.size() >= quantas) linhas.removeFirst();
            linhas.append(l);
        }
        ++colocadas;
    }
    selecionada = std::min<int>(lembrada, linhas.size() - 1);
    return true;
}

bool ListaCupons::CarreguePaginaAnterior(int64_t registro, int quantas) {
    Carga carga(carregando_);
    if (!carga) return false;
    if (!vazia() && selecionada != 0) return true;
    Leitor leitor(*this);
    if (!leitor.aberto()) return false;
    for (int64_t r = registro - 1, colocadas = 0; r >= 0 && colocadas < quantas; --r) {
        LinhaListaCupom l;
        if (!leitor.leia(r, l)) {
            MostreMensagem(QStringLiteral("Erro de leitura em disco!"));
            continue;
        }
        if (vazia()) linhas[0] = l;
        else {
            if (linhas.size() >= quantas) linhas.removeLast();
            linhas.prepend(l);
        }
        ++colocadas;
    }
    selecionada = linhas.size() - 1;
    return true;
}

bool ListaCupons::CarregueCupomSeguinte(int64_t registro) {
    Carga carga(carregando_);
    if (!carga) return false;
    if (!vazia() && selecionada != linhas.size() - 1) return true;
    Leitor leitor(*this);
    if (!leitor.aberto()) return false;
    for (int64_t r = registro + 1; r < leitor.quantidade(); ++r) {
        LinhaListaCupom l;
        if (!leitor.leia(r, l)) continue;
        if (!vazia() && linhas.size() >= linhasPorPagina) linhas.removeFirst();
        if (vazia()) linhas[0] = l;
        else linhas.append(l);
        break;
    }
    selecionada = linhas.size() - 1;
    return true;
}

bool ListaCupons::CarregueCupomAnterior(int64_t registro, int quantas) {
    Carga carga(carregando_);
    if (!carga) return false;
    if (!vazia() && selecionada != 0) return true;
    if (registro == 0) return true;
    Leitor leitor(*this);
    if (!leitor.aberto()) return false;
    for (int64_t r = registro - 1; r >= 0; --r) {
        LinhaListaCupom l;
        if (!leitor.leia(r, l)) continue;
        if (linhas.size() == quantas && linhas.last().chave != 0) linhas.removeLast();
        if (vazia()) linhas[0] = l;
        else linhas.prepend(l);
        break;
    }
    selecionada = 0;
    return true;
}

bool ListaCupons::MostreUltimaPagina(int quantas) {
    int64_t n = 0;
    {
        Leitor leitor(*this);
        if (!leitor.aberto() || leitor.quantidade() < 1) return false;
        n = leitor.quantidade();
    }
    LimpeGrade();
    const bool r = CarreguePaginaAnterior(n, quantas);
    selecionada = linhas.size() - 1;
    return r;
}

bool ListaCupons::MostrePrimeiraPagina(int quantas) {
    LimpeGrade();
    return CarregueListaAPartirDe(0, quantas);
}

void ListaCupons::AtualizeLista() {
    const int lembrada = selecionada;
    const int64_t primeiro = linhas.first().registro;
    LimpeGrade();
    CarregueListaAPartirDe(primeiro, linhasPorPagina);
    selecionada = lembrada < linhas.size() ? lembrada : 0;
}

void ListaCupons::PosicioneLista(int32_t chave) {
    LimpeGrade();
    if (chave > 0) {
        auto a = abraArquivoRegistros(ArquivoCupomDAT(), RegCupom::Tamanho, ModoAbertura::Leitura);
        RegCupom r;
        const int32_t pos = a ? BusqueRegistroPorChave(*a, chave, r) : -1;
        a.reset();
        if (pos >= 0) {
            CarregueListaAPartirDe(pos, linhasPorPagina);
            selecionada = 0;
            return;
        }
    }
    MostreUltimaPagina(linhasPorPagina);
}

bool ListaCupons::Autorize() {
    if (!travado) return true;
    int resultado = -1;
    QString identificacao;
    if (!TfrmContraSenha_ASK::Executar(QStringLiteral("Entre com a senha de acesso\rpara visualização do cupom fiscal."), 0,
                                       resultado, identificacao))
        return false;
    travado = false;
    return true;
}

ListaCupons::Pedido ListaCupons::Tecla(int tecla, bool ctrl, bool alt) {
    const bool comCupom = chaveSelecionada() > 0;
    const int64_t reg = selecionada < linhas.size() ? linhas[selecionada].registro : 0;
    switch (tecla) {
    case Qt::Key_Home:
        MostrePrimeiraPagina(linhasPorPagina);
        return Pedido::Nenhum;
    case Qt::Key_End:
        MostreUltimaPagina(linhasPorPagina);
        return Pedido::Nenhum;
    case Qt::Key_PageDown:
        if (comCupom) {
            CarregueListaAPartirDe(reg, linhasPorPagina);
            selecionada = linhas.size() - 1;
        }
        return Pedido::Nenhum;
    case Qt::Key_PageUp:
        if (comCupom) {
            CarreguePaginaAnterior(reg, linhasPorPagina);
            selecionada = 0;
        }
        return Pedido::Nenhum;
    case Qt::Key_Down:
        if (!comCupom) return Pedido::Nenhum;
        if (selecionada < linhas.size() - 1) ++selecionada;
        else CarregueCupomSeguinte(reg);
        return Pedido::Nenhum;
    case Qt::Key_Up:
        if (!comCupom) return Pedido::Nenhum;
        if (selecionada > 0) --selecionada;
        else CarregueCupomAnterior(reg, linhasPorPagina);
        return Pedido::Nenhum;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ctrl || alt) {
            if (modoContingencia) Autorize();
            return Pedido::AbrirEdicao;
        }
        return Pedido::AbrirLeitura;
    case Qt::Key_S:
        if (ctrl) AltereStatusSelecionado();
        return Pedido::Nenhum;
    case Qt::Key_E:
        if (ctrl && Autorize()) return Pedido::PainelECF;
        return Pedido::Nenhum;
    case Qt::Key_K:
        if (!ctrl && !alt) MostreVerificacaoSelecionado();
        return Pedido::Nenhum;
    case Qt::Key_Space:
        return Pedido::PainelBusca;
    default:
        return Pedido::Nenhum;
    }
}

bool ListaCupons::AcessoRelatoriosRestrito() {
    QStringList config;
    CarregueConfigINI(config);
    return LeiaINI(QStringLiteral("Sistema - Configuracoes Gerais"), QStringLiteral("PedirSenhaAcessoRelatorios"), config) ==
           QLatin1String("S");
}

bool ListaCupons::LibereAbertura(bool restrito) {
    return !restrito || TfrmSenha_Func::PecaAcessoOpcao(QStringLiteral("Acesso restrito"), 34) > 0;
}

bool ListaCupons::AltereStatusSelecionado() {
    const int32_t chave = chaveSelecionada();
    if (chave <= 0) return false;
    // A stored coupon's status changes what every legal file reports: the option is asked
    // every time, and who changed it is logged.
    const int funcionario = TfrmSenha_Func::PecaAcessoOpcao(QStringLiteral("Acesso restrito"), 34);
    if (funcionario <= 0) return false;
    EmitaBipe();
    if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"), QStringLiteral("Confirma a alteração de status deste cupom fiscal?"),
                              mtWarning, 0, mrNo, mbYes | mbNo) != mrYes)
        return false;
    bool cancelado = false;
    if (AltereStatusCupom(chave, &cancelado) != ResultadoMudancaCupons::Feita) return false;
    QString nome;
    ReturnNomeFuncionario_ByIndex(funcionario, nome);
    RegCupom r;
    ReturnCupom_ByIndexField(r, chave);
    frmMain().GravarLogMensal(QStringLiteral("ALTERE STATUS CUPOM - INDEXFIELD ") + IntToStrZeros(8, chave) + QStringLiteral(" COO ") +
                              IntToStrZeros(8, r.leia<"NUMERO_COO">()) + QStringLiteral(" ECF ") + IntToStrZeros(2, r.leia<"IDCOPIA">()) +
                              (cancelado ? QStringLiteral(" CANCELADO") : QStringLiteral(" NORMAL")) + QStringLiteral(" por ") +
                              QString::number(funcionario) + ' ' + nome.trimmed());
    AtualizeLista();
    return true;
}

void ListaCupons::MostreVerificacaoSelecionado() {
    RegCupom r;
    if (!ReturnCupom_ByIndexField(r, chaveSelecionada())) return;
    MostreInformacao(QStringLiteral("CheckSUM armazenado: ") + QString::number(r.leia<"CHECKSUM">()) + QStringLiteral("\rCheckSUM calculado: ") +
                     QString::number(Cupom_CalculeCodigoVerificacao(r)));
}

bool ListaCupons::filtroPeriodo() const {
    return DataValida(filtros.de) && DataValida(filtros.ate) && PeriodoValido(filtros.de, filtros.ate);
}

MarcasFiltrosCupom ListaCupons::Marcas() const {
    MarcasFiltrosCupom m;
    m.periodo = filtroPeriodo();
    m.cupom = TextoToInteiro(filtros.cupom) >= 1;
    m.ecf = TextoToInteiro(filtros.ecf) >= 1;
    m.cliente = !filtros.cliente.trimmed().isEmpty();
    m.valor = TextoToValor(filtros.valor) > Valor();
    return m;
}

QString ListaCupons::DescrevaFiltros() const {
    QString t = QStringLiteral("Filtro: Listar todos os lançamentos");
    const MarcasFiltrosCupom m = Marcas();
    if (m.periodo) t = QStringLiteral(" Listar todos os cupons emitidos no período de ") + filtros.de + QStringLiteral(" até ") + filtros.ate;
    if (m.cupom)
        t = m.periodo ? t + QStringLiteral(" com o número ") + filtros.cupom : QStringLiteral(" Listar cupons número ") + filtros.cupom;
    if (m.ecf) t += QStringLiteral(" emitido pelo ECF ") + filtros.ecf;
    if (m.cliente) t += QStringLiteral(" em nome de \"") + filtros.cliente.trimmed() + '"';
    if (m.valor)
        t += QStringLiteral(" com o valor ") + filtros.comparacao + QStringLiteral(" a R$ ") + ValorToTextoMilhar(2, TextoToValor(filtros.valor));
    return t + '.';
}

void ListaCupons::LimpeFiltros() {
    posicoesEncontradas.clear();
    filtros = FiltrosListaCupom();
    PosicioneLista(0);
}

bool ListaCupons::confere(const RegCupom& r, const QString& nomeCliente) const {
    const int ecf = TextoToInteiro(filtros.ecf), cupom = TextoToInteiro(filtros.cupom);
    if (ecf >= 1 && r.leia<"IDCOPIA">() != ecf) return false;
    if (cupom >= 1 && r.leia<"NUMERO_COO">() != cupom) return false;
    const QString cliente = filtros.cliente.trimmed();
    if (!cliente.isEmpty() && !nomeCliente.contains(cliente.left(10))) return false;
    const Valor valor = TextoToValor(filtros.valor);
    if (valor > Valor()) {
        const Valor total = r.leia<"TOTAL">();
        const QString& c = filtros.comparacao;
        if (c == QLatin1String(">") && !(total > valor)) return false;
        if (c == QLatin1String(">=") && !(total >= valor)) return false;
        if (c == QLatin1String("=") && !(total == valor)) return false;
        if (c == QLatin1String("<") && !(total < valor)) return false;
        if (c == QLatin1String("<=") && !(total <= valor)) return false;
    }
    return true;
}

void ListaCupons::mostreAPartirDe(int64_t registro) {
    LimpeGrade();
    CarregueListaAPartirDe(registro, linhasPorPagina);
    selecionada = 0;
}

bool ListaCupons::localize(bool noPeriodo) {
    auto dat = abraArquivoRegistros(ArquivoCupomDAT(), RegCupom::Tamanho, ModoAbertura::Leitura);
    if (!dat) return false;
    const int64_t n = dat->quantidade();
    int64_t achado = -1;
    bool abortado = false;
    EstadoMain& principal = frmMain();
    principal.ProcessandoAbrir(QStringLiteral("Aplicando o(s) filtro(s) selecionados, aguarde..."));
    // Esc held while the search runs: asked, and a yes leaves the list as it was.
    const auto continua = [&](int64_t passo, int64_t total) {
        if (passo % 64 != 0) return true;
        QCoreApplication::processEvents();
        principal.ProcessandoProgresso(int(passo * 100 / std::max<int64_t>(1, total)));
        if (principal.ProcessandoTeclaPressionada() &&
            MostreDialogoMensagem(QStringLiteral("ESC pressionado"), QStringLiteral("Deseja abortar o processo?"), mtConfirmation, 0, mrNo,
                                  mbYes | mbNo) == mrYes)
            abortado = true;
        return !abortado;
    };
    const auto examine = [&](const RegCupom& r, int64_t registro) {
        if (posicoesEncontradas.contains(QString::number(registro))) return false;
        if (!confere(r, NomeCliente(r))) return false;
        achado = registro;
        posicoesEncontradas << QString::number(registro);
        return true;
    };
    if (noPeriodo) {
        const int32_t inicio = DataToDiaSerial(filtros.de), fim = DataToDiaSerial(filtros.ate);
        auto idx = abraArquivoRegistros(ArquivoCupomIDX(), RegCupomIDX::Tamanho, ModoAbertura::Leitura);
        const int64_t m = idx ? idx->quantidade() : 0;
        int64_t baixo = 0, alto = m;
        RegCupomIDX e;
        while (idx && baixo < alto) {
            const int64_t meio = (baixo + alto) / 2;
            if (!idx->posicione(meio) || !idx->leia(e.dados())) break;
            if (e.leia<"DIA">() < inicio) baixo = meio + 1;
            else alto = meio;
        }
        if (idx && baixo < m && idx->posicione(baixo)) {
            for (int64_t i = baixo; i < m && achado < 0; ++i) {
                if (!continua(i - baixo, m - baixo)) break;
                if (!idx->leia(e.dados())) break;
                if (e.leia<"DIA">() > fim) break;
                RegCupom r;
                const int32_t pos = BusqueRegistroPorChave(*dat, e.leia<"INDEXFIELD">(), r);
                if (pos >= 0) examine(r, pos);
            }
        }
    } else {
        RegCupom r;
        for (int64_t i = n - 1; i >= 0 && achado < 0; --i) {
            if (!continua(n - 1 - i, n)) break;
            if (dat->posicione(i) && dat->leia(r.dados())) examine(r, i);
        }
    }
    dat.reset();
    principal.ProcessandoProgresso(100);
    principal.ProcessandoFechar();
    if (abortado) return false;
    if (achado >= 0) {
        mostreAPartirDe(achado);
        return true;
    }
    if (posicoesEncontradas.isEmpty()) {
        MostreInformacao(noPeriodo ? QStringLiteral("Nenhum cupom foi encontrado para o(s) filtro(s) determinado no período de ") + filtros.de +
                                         QStringLiteral(" até ") + filtros.ate + '.'
                                   : QStringLiteral("Nenhum cupom foi encontrado para o(s) filtro(s) determinado."));
        return false;
    }
    // Past the last match: back to the first, and the next "Aplicar" goes on with the second.
    const int64_t primeiro = posicoesEncontradas.first().toLongLong();
    posicoesEncontradas = {QString::number(primeiro)};
    mostreAPartirDe(primeiro);
    return true;
}

bool ListaCupons::Aplicar() {
    const bool datas = !filtros.de.trimmed().isEmpty() && !filtros.ate.trimmed().isEmpty();
    if (datas && !PeriodoValido(filtros.de, filtros.ate)) {
        MostreInformacao(QStringLiteral("Período inválido!"));
        return false;
    }
    if (!Marcas().algum()) return false;
    const QChar s(0xFE);
    const QString assinatura = s + filtros.de.trimmed() + s + s + filtros.ate.trimmed() + s + s + QString::number(TextoToInteiro(filtros.cupom)) +
                               s + s + QString::number(TextoToInteiro(filtros.ecf)) + s + s + filtros.cliente.trimmed() + s + s +
                               filtros.comparacao.trimmed() + s + s + ValorToTexto(TextoToValor(filtros.valor)) + s;
    if (assinatura != assinaturaFiltros_) posicoesEncontradas.clear();
    assinaturaFiltros_ = assinatura;
    return localize(filtroPeriodo());
}

void ListaCupons::SaiaCaixaBusca(QString FiltrosListaCupom::*caixa) {
    QString& texto = filtros.*caixa;
    if (caixa == &FiltrosListaCupom::de || caixa == &FiltrosListaCupom::ate) {
        if (!texto.trimmed().isEmpty() && texto.trimmed() != QLatin1String("/  /")) texto = AjusteData(texto.trimmed());
        // An end without a valid start means nothing.
        if (caixa == &FiltrosListaCupom::ate && !DataValida(filtros.de)) texto.clear();
    } else if (caixa == &FiltrosListaCupom::valor) {
        if (!texto.trimmed().isEmpty()) texto = FormateTextoMilhar(texto, 2);
    } else if (caixa == &FiltrosListaCupom::cliente) {
        texto = texto.trimmed().toUpper();
    }
}

void ListaCupons::SaiaCaixaECF(QString PainelTrocaECF::*caixa) {
    QString& texto = painelECF.*caixa;
    if (caixa == &PainelTrocaECF::de || caixa == &PainelTrocaECF::ate) {
        if (!texto.trimmed().isEmpty() && texto.trimmed() != QLatin1String("/  /")) texto = AjusteData(texto.trimmed());
        return;
    }
    const int largura = caixa == &PainelTrocaECF::cupomDe || caixa == &PainelTrocaECF::cupomAte ? 10 : 2;
    const int n = TextoToInteiro(texto);
    texto = IntToStrZeros(largura, n > 0 ? n : 1);
}

bool ListaCupons::AplicarTrocaECF() {
    PainelTrocaECF& p = painelECF;
    const auto numero = [](QString& caixa, int largura) {
        int n = TextoToInteiro(caixa);
        if (n <= 0) n = 1;
        caixa = IntToStrZeros(largura, n);
    };
    numero(p.ecfDe, 2);
    numero(p.ecfPara, 2);
    p.de = AjusteData(p.de);
    p.ate = AjusteData(p.ate);
    const auto falhe = [&](const char* foco, const QString& texto) {
        focoPainelECF = QLatin1String(foco);
        MostreInformacao(texto);
        return false;
    };
    if (!PeriodoValido(p.de, p.ate)) return falhe("de", QStringLiteral("Período inválido!"));
    const int cooDe = TextoToInteiro(p.cupomDe), cooAte = TextoToInteiro(p.cupomAte);
    if (cooDe == 0) return falhe("cupomDe", QStringLiteral("Número do cupom inicial inválido!"));
    if (cooAte == 0) return falhe("cupomAte", QStringLiteral("Número do cupom final inválido!"));
    if (cooDe > cooAte) return falhe("cupomDe", QStringLiteral("O cupom inicial não pode ser maior que o cupom final"));
    if (TextoToInteiro(p.ecfDe) == 0) return falhe("ecfDe", QStringLiteral("Número do ECF inválido!"));
    if (TextoToInteiro(p.ecfPara) == 0) return falhe("ecfPara", QStringLiteral("Número do ECF inválido!"));
    EmitaBipe();
    if (MostreDialogoMensagem(QStringLiteral("Alteração do número do ECF"),
                              QStringLiteral("Confirma a troca do número do ECF no período informado de ") + p.ecfDe + QStringLiteral(" para ") +
                                  p.ecfPara + '?',
                              mtWarning, 0, mrNo, mbYes | mbNo) != mrYes) {
        focoPainelECF = QStringLiteral("de");
        return false;
    }
    int alterados = 0;
    const ResultadoMudancaCupons r = TroqueNumeroECF(DataToDiaSerial(p.de), DataToDiaSerial(p.ate), cooDe, cooAte, TextoToInteiro(p.ecfDe),
                                                     TextoToInteiro(p.ecfPara), &alterados);
    if (r == ResultadoMudancaCupons::Travada) MostreMensagem(QStringLiteral("Alterações NÃO registradas! Tente novamente!"));
    else if (r == ResultadoMudancaCupons::Falhou)
        MostreErro(QStringLiteral("Erro ao atualizar informações dos cupons fiscais! A alteração será concluída na próxima gravação."));
    else if (alterados > 0)
        frmMain().GravarLogMensal(QStringLiteral("TROQUE NUMERO ECF - %1 cupom(ns) de %2 a %3, COO %4 a %5, ECF %6 para %7")
                                      .arg(alterados)
                                      .arg(p.de, p.ate)
                                      .arg(cooDe)
                                      .arg(cooAte)
                                      .arg(p.ecfDe, p.ecfPara));
    painelECF = PainelTrocaECF();
    AtualizeLista();
    return r == ResultadoMudancaCupons::Feita || r == ResultadoMudancaCupons::Recusada;
}
