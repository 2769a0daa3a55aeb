#include "cash/abertura.h"

#include "cash/bd_caixa.h"
#include "cash/caixas.h"
#include "cash/impressora_caixa.h"
#include "cash/config_caixa.h"
#include "cash/lista_caixas.h"
#include "cash/turnos.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/system_ini.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/regs_flags.h"

#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

constexpr int MinutosExclusividade = 1;


QString digitos8(int32_t n) { return IntToStrZeros(8, n); }

QString arquivoSystemIni() { return encontreArquivo(frmMain().PastaPrograma, "SYSTEM.INI"); }

void avisoEmAndamento(const QString& dono, int64_t expiracao) {
    TfrmMyTimerDialog::MostreDialogo(
        Utf8("ABERTURA DE TURNO EM ANDAMENTO"),
        Utf8("ATENÇÃO\r\rA abertura deste turno está sendo executada neste momento pelo PDV \"") + dono +
            Utf8("\" e NÃO poderá ser executada neste PDV. \r\rCaso NENHUM PDV esteja realizando este processo, "
              "aguarde até \"") +
            SegundosToDataHora(Valor::deInteiro(expiracao)) + Utf8("\" para nova tentativa. "),
        bdOk, mrOk, 0, 0, mrOk);
}

void avisoErroBanco(const QString& dono) {
    TfrmMyTimerDialog::MostreDialogo(
        Utf8("ABERTURA DE TURNO"),
        Utf8("ATENÇÃO\r\rErro no banco de dados ao setar exclusividade para o processo de abertura de turno ao "
          "ser executado por este PDV (") +
            dono + Utf8("). "),
        bdOk, mrOk, 0, 0, mrOk);
}

}  // namespace

// ------------------------------------------------------------------ exclusive flag

QString ChaveAberturaCaixa(int32_t caixa) { return QStringLiteral("ABERTURA_CAIXA=") + QString::number(caixa); }

ResultadoExclusividade TomeExclusividadeAbertura(int32_t caixa, const QString& maquina, QString& dono,
                                                 int64_t& expiracao) {
    const QString chave = ChaveAberturaCaixa(caixa);
    FLAGS_Ler(chave, expiracao, dono);
    if (!dono.isEmpty()) return dono == maquina ? ResultadoExclusividade::Obtida : ResultadoExclusividade::EmAndamento;
    // A take refused with no holder on the re-read met another station's take not yet committed, or one that
    // opened the register and let the flag go in between: try again for about a second, and the store then
    // tells that the register was opened that day.
    for (int tentativa = 0; tentativa < 10; ++tentativa) {
        if (tentativa > 0) std::this_thread::sleep_for(std::chrono::milliseconds(25 * tentativa));
        if (FLAGS_Adquirir(chave, maquina, MinutosExclusividade)) return ResultadoExclusividade::Obtida;
        FLAGS_Ler(chave, expiracao, dono);
        if (!dono.isEmpty() && dono != maquina) return ResultadoExclusividade::EmAndamento;
    }
    dono.clear();
    return ResultadoExclusividade::ErroBanco;
}

bool ObtenhaExclusividadeAbertura(int32_t caixa) {
    QString dono;
    int64_t expiracao = 0;
    switch (TomeExclusividadeAbertura(caixa, frmMain().NomeMaquina, dono, expiracao)) {
    case ResultadoExclusividade::Obtida: return true;
    case ResultadoExclusividade::EmAndamento: avisoEmAndamento(dono, expiracao); return false;
    case ResultadoExclusividade::ErroBanco: avisoErroBanco(dono); return false;
    }
    return false;
}

bool LibereExclusividadeAbertura(int32_t caixa) { return LibereExclusividadeAbertura(caixa, frmMain().NomeMaquina); }

bool LibereExclusividadeAbertura(int32_t caixa, const QString& maquina) {
    // Only the machine's own flag: one that another station took over stays its own.
    return FLAGS_Liberar(ChaveAberturaCaixa(caixa), maquina);
}

// ------------------------------------------------------------------ storing a shift

bool CaixaLivreNoDia(int32_t caixa, int32_t diaSerial, bool& erroSQL) {
    erroSQL = false;
    ConsultaCaixa q;
    if (!q.crie()) {
        erroSQL = true;
        return false;
    }
    q.prepare(QStringLiteral("SELECT INDEXFIELD FROM CAIXAS_TOTAL WHERE DATA_ABERTURA=:DIA AND CAIXA=:CAIXA AND "
                             "DELETED='F'"),
              {{"DIA", diaSerial}, {"CAIXA", caixa}});
    if (!BD().FB_OpenQuery(*q)) {
        erroSQL = true;
        frmMain().BDLog(Utf8("Erro SQL ao buscar informações na tabela de CAIXAS! Informe ao responsável pela "
                          "informática o ocorrido! \r") +
                            q.erro(),
                        true);
        return false;
    }
    return q->eof();
}

bool PrimeiroTurnoDoDia(const QString& data) {
    ConsultaCaixa q;
    if (!q.crie()) return true;
    q.prepare(QStringLiteral("SELECT FIRST 1 INDEXFIELD FROM CAIXAS_TOTAL WHERE DATA_ABERTURA=:DIA AND DELETED='F' "),
              {{"DIA", DataToDiaSerial(data)}});
    if (!BD().FB_OpenQuery(*q)) {
        frmMain().BDLog(Utf8("Erro SQL ao buscar primeiro caixa do dia na tabela CAIXAS_TOTAL! Avise ao responsável! \r") +
                            q.erro(),
                        true);
        return true;
    }
    return q->eof();
}

ResultadoGravacaoTurno GraveTurnoComEncerrantes(const RegCaixaTotal& turno,
                                                const QList<EncerranteInicial>& encerrantes,
                                                const QString& maquina, QString* erro) {
    ConsultaCaixa q;
    if (!q.crie() || !q.transacao->inicie()) return ResultadoGravacaoTurno::ErroGravacao;
    const auto falhe = [&](ResultadoGravacaoTurno r) {
        if (erro) *erro = q.erro();
        q->feche();
        q.transacao->desfaca();
        return r;
    };
    const int32_t caixa = turno.leia<"CAIXA">();
    if (!frmMain().ModoStandAlone) {
        // The flag row stays locked by this transaction: no station can take the flag over, even
        // when it expires, until the shift is stored or given up.
        q.prepare(QStringLiteral("UPDATE FLAGS SET VALOR = VALOR WHERE CHAVE = :CHAVE AND VALOR = :VALOR"),
                  {{"CHAVE", ChaveAberturaCaixa(caixa)}, {"VALOR", maquina.left(256)}});
        if (!q->execute() || q->linhasAfetadas() != 1) return falhe(ResultadoGravacaoTurno::ExclusividadePerdida);
        q.prepare(QStringLiteral("SELECT INDEXFIELD FROM CAIXAS_TOTAL WHERE DATA_ABERTURA=:DIA AND CAIXA=:CAIXA "
                                 "AND DELETED='F'"),
                  {{"DIA", DataToDiaSerial(turno.leia<"DATA_ABERTURA">())}, {"CAIXA", caixa}});
        if (!q->abra()) return falhe(ResultadoGravacaoTurno::ErroGravacao);
        if (!q->eof()) return falhe(ResultadoGravacaoTurno::JaAbertoNoDia);
    }
    if (!PrepareInsercaoTurno(*q, turno) || !q->execute()) return falhe(ResultadoGravacaoTurno::ErroGravacao);
    for (const EncerranteInicial& e : encerrantes) {
        q.prepare(QStringLiteral("insert into CAIXAS_ENCERRANTE (CAIXAS_TOTAL_ID, BICO_CODPEMU, ENCERRANTE_INICIAL)"
                                 "values(:CAIXAS_TOTAL_ID, :BICO_CODPEMU, :ENCERRANTE_INICIAL)"),
                  {{"CAIXAS_TOTAL_ID", turno.leia<"INDEXFIELD">()},
                   {"BICO_CODPEMU", e.BicoCodigoPemu},
                   {"ENCERRANTE_INICIAL", e.Encerrante}});
        if (!q->execute()) return falhe(ResultadoGravacaoTurno::ErroEncerrantes);
    }
    q->feche();
    if (!q.transacao->confirme()) return falhe(ResultadoGravacaoTurno::ErroGravacao);
    return ResultadoGravacaoTurno::Gravado;
}

// ------------------------------------------------------------------ nozzle settings

QStringList& ListaCFGBPC() {
    static QStringList lista;
    return lista;
}

void CarregueCFGBPC() {
    QStringList linhas;
    if (!CarregueArquivoTexto(encontreArquivo(frmMain().PastaDados, "CFGBPC.DAT"), linhas)) return;
    linhas.removeAll(QString());
    if (!linhas.isEmpty()) ListaCFGBPC() = linhas;
}

QString BicosDoCaixaCFGBPC(int32_t caixa) {
    const QChar delimitador(0xFE);
    for (QString linha : ListaCFGBPC()) {
        if (ExtraiaProximoCampo(delimitador, linha).trimmed() == QString::number(caixa)) return linha.trimmed();
    }
    return {};
}

QString BicosLembradosDoCaixa(int32_t caixa) {
    return LeiaConfigArquivo(arquivoSystemIni(), QStringLiteral("CAIXA") + digitos8(caixa));
}

bool GraveBicosDoCaixa(int32_t caixa, const QList<int32_t>& bicos) {
    if (bicos.isEmpty()) return true;
    QString valor;
    for (int32_t b : bicos) valor += '.' + QString::number(b) + '.';
    const QString arquivo = caminho(frmMain().PastaPrograma, "SYSTEM.INI");
    return GraveConfigArquivo(QFileInfo::exists(arquivoSystemIni()) ? arquivoSystemIni() : arquivo, {},
                              QStringLiteral("CAIXA") + digitos8(caixa), valor);
}

// ------------------------------------------------------------------ typed values

bool ValideValorDigitado(const QString& texto, int casas, QString& mensagem) {
    const QString t = texto.trimmed();
    for (QChar c : t) {
        if (!c.isDigit() && c != '.' && c != ',' && c != ' ') {
            mensagem = Utf8("Valor inválido! Digite somente números, com vírgula antes dos centavos.");
            return false;
        }
    }
    const qsizetype separador = std::max(t.lastIndexOf('.'), t.lastIndexOf(','));
    if (separador >= 0 && t.size() - separador - 1 > casas) {
        mensagem = Utf8("Valor inválido! Informe no máximo ") + QString::number(casas) + Utf8(" casas decimais.");
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ the form's rules

AberturaCaixa::AberturaCaixa(EtapasAbertura* etapas) : etapas_(etapas) {
    static EtapasAbertura nenhuma;
    if (!etapas_) etapas_ = &nenhuma;
}

QString AberturaCaixa::Cod() const { return digitos8(codigo_); }

void AberturaCaixa::foque(Campo c) {
    if (aoFocar) aoFocar(c);
}

void AberturaCaixa::mudou() {
    if (aoMudar) aoMudar();
}

int32_t AberturaCaixa::codigoCaixaSelecionado() const {
    return caixa_ >= 0 && caixa_ < caixas_.size() ? caixas_[caixa_].Codigo : 0;
}

int32_t AberturaCaixa::indiceFuncionarioSelecionado() const {
    return funcionario_ >= 0 && funcionario_ < funcionarios_.size() ? funcionarios_[funcionario_].Codigo : 0;
}

bool AberturaCaixa::CarregueCaixasEFuncionarios() {
    QList<RegCaixa> registros;
    if (!ListeCaixas(registros)) {
        MostreMensagem(Utf8("Nenhum caixa foi cadastrado até o momento!"));
        resultado_ = -1;
        return false;
    }
    QList<FuncionarioCaixa> pessoas;
    if (!cadastrosCaixa().funcionarios(pessoas)) {
        MostreMensagem(Utf8("Nenhum funcionário foi cadastrado até o momento!"));
        resultado_ = -1;
        return false;
    }
    caixas_.clear();
    funcionarios_.clear();
    for (const RegCaixa& r : registros)
        if (!r.leia<"DELETED">() && r.leia<"ACERTO">() != 1 && CaixaPermitidoNoTerminal(r.chave()))
            caixas_ << Item{r.leia<"DESCRICAO">(), r.chave()};
    for (const FuncionarioCaixa& f : pessoas)
        if (!f.Excluido) funcionarios_ << Item{f.Nome, f.Index};
    const auto porDescricao = [](const Item& a, const Item& b) { return a.Descricao < b.Descricao; };
    std::stable_sort(caixas_.begin(), caixas_.end(), porDescricao);
    std::stable_sort(funcionarios_.begin(), funcionarios_.end(), porDescricao);
    caixa_ = caixas_.isEmpty() ? -1 : 0;
    // The first employee who may open a shift is proposed: proposing one the save then refuses
    // sends the operator into a refusal he did not choose.
    funcionario_ = funcionarios_.isEmpty() ? -1 : 0;
    for (int i = 0; i < funcionarios_.size(); ++i)
        if (cadastrosCaixa().acessoPermitido(1, funcionarios_[i].Codigo)) {
            funcionario_ = i;
            break;
        }
    mudou();
    return true;
}

void AberturaCaixa::CarregueBicosDisponiveis() {
    lista_.clear();
    QString emUso;
    QList<RegCaixaTotal> abertos;
    ListeTurnosAbertos(abertos);
    for (const RegCaixaTotal& t : abertos) emUso += BicosDoTurno(t);
    QList<BicoCaixa> bicos;
    if (cadastrosCaixa().bicos(bicos)) {
        if (QFileInfo::exists(encontreArquivo(frmMain().PastaDados, "VCVSV.ON"))) emUso.clear();
        for (const BicoCaixa& b : bicos) {
            if (b.Excluido || b.Produto < 1) continue;
            if (emUso.contains('[' + QString::number(b.Index) + ']')) continue;
            lista_ << LinhaBico{b.Index, b.Identificacao, b.CodigoPemu, IntToStrZeros(3, b.CodigoVenda),
                                b.EncerranteAtual, ValorToTextoMilhar(3, b.EncerranteAtual), false};
        }
    }
    mudou();
}

void AberturaCaixa::FormShow() {
    painelVisivel_ = false;
    if (!configCaixa().PedirTrocoInicial) {
        Valor_ = QStringLiteral("0,00");
        valorVisivel_ = false;
    }
    DataAbertura_ = ReturnDataAtual();
    CarregueCFGBPC();
    MarqueBicosDoCaixa(codigoCaixaSelecionado());
}

void AberturaCaixa::selecioneCaixa(int indice) {
    caixa_ = indice;
    MarqueBicosDoCaixa(codigoCaixaSelecionado());
}

void AberturaCaixa::selecioneFuncionario(int indice) {
    funcionario_ = indice;
    mudou();
}

void AberturaCaixa::escondaPainel() {
    painelVisivel_ = false;
    btnBicosVisivel_ = false;
    semBico_ = true;
}

void AberturaCaixa::MarqueBicosDoCaixa(int32_t caixa) {
    semBico_ = false;
    if (lista_.isEmpty()) {
        escondaPainel();
        mudou();
        return;
    }
    if (caixa <= 0) {
        mudou();
        return;
    }
    RegCaixa registro;
    const int32_t codigoPemu = LeiaRegCaixa(caixa, registro) ? registro.leia<"CODIGOPEMU">() : 0;
    if (CaixaSemBicos(codigoPemu)) {
        for (LinhaBico& l : lista_) l.Marcado = false;
        escondaPainel();
        mudou();
        return;
    }
    btnBicosVisivel_ = true;
    btnBicosHabilitado_ = true;
    const QString configurados = BicosDoCaixaCFGBPC(caixa);
    if (configurados.contains('@')) {
        for (LinhaBico& l : lista_) l.Marcado = false;
        btnBicosVisivel_ = false;
    } else if (!configurados.isEmpty()) {
        const QChar d(0xFE);
        for (LinhaBico& l : lista_) l.Marcado = configurados.contains(d + QString::number(l.CodigoPemu) + d);
        btnBicosHabilitado_ = false;
        painelVisivel_ = true;
    } else {
        const QString lembrados = BicosLembradosDoCaixa(caixa);
        for (LinhaBico& l : lista_) l.Marcado = !lembrados.contains('.');
        if (lembrados.contains('.')) {
            for (const QString& parte : lembrados.split('.', Qt::SkipEmptyParts)) {
                const int32_t indice = parte.toInt();
                if (indice <= 0) continue;
                for (LinhaBico& l : lista_)
                    if (l.Index == indice) l.Marcado = true;
            }
        }
    }
    mudou();
}

void AberturaCaixa::btnBicosClick() {
    painelVisivel_ = !painelVisivel_;
    foque(painelVisivel_ ? Campo::Lista : Campo::DataAbertura);
    mudou();
}

bool AberturaCaixa::marqueBico(int linha, bool marcado) {
    if (!btnBicosHabilitado_ || linha < 0 || linha >= lista_.size()) return false;
    lista_[linha].Marcado = marcado;
    mudou();
    return true;
}

QString AberturaCaixa::legendaBicos() const {
    const auto n = std::count_if(lista_.begin(), lista_.end(), [](const LinhaBico& l) { return l.Marcado; });
    if (n == 0) return Utf8("0 &Bicos selecionados");
    if (n == 1) return Utf8("1 &Bico selecionado");
    return QString::number(n) + Utf8(" &Bicos selecionados");
}

bool AberturaCaixa::legendaBicosDestacada() const {
    return std::none_of(lista_.begin(), lista_.end(), [](const LinhaBico& l) { return l.Marcado; });
}

QString AberturaCaixa::ListaBicosSelecionados() const {
    if (semBico_ || frmMain().ModoStandAlone) return {};
    QString bicos;
    for (const LinhaBico& l : lista_)
        if (l.Marcado) bicos += '[' + QString::number(l.Index) + ']';
    return bicos;
}

bool AberturaCaixa::ValorExit() {
    QString mensagem;
    if (!ValideValorDigitado(Valor_, 2, mensagem)) {
        MostreMensagem(mensagem);
        foque(Campo::Valor);
        return false;
    }
    Valor_ = ValorToTextoMilhar(2, TextoToValor(Valor_));
    mudou();
    return true;
}

void AberturaCaixa::DataAberturaExit() {
    DataAbertura_ = AjusteData(DataAbertura_);
    mudou();
}

bool AberturaCaixa::jaAbertoComMesmasConfiguracoes() {
    if (caixa_ < 0 || funcionario_ < 0) return false;
    QList<RegCaixaTotal> abertos;
    ListeTurnosAbertos(abertos);
    for (const RegCaixaTotal& t : abertos) {
        RegCaixa c;
        FuncionarioCaixa f;
        if (!CaixaPermitidoNoTerminal(t.leia<"CAIXA">()) || !LeiaRegCaixa(t.leia<"CAIXA">(), c) ||
            !cadastrosCaixa().funcionarioPorIndice(t.leia<"RESPONSAVEL">(), f))
            continue;
        if (c.leia<"DESCRICAO">() == caixas_[caixa_].Descricao && f.Nome == funcionarios_[funcionario_].Descricao)
            return true;
    }
    return false;
}

bool AberturaCaixa::ValideAbertura() {
    const EstadoMain& e = frmMain();
    QString mensagem;
    if (!ValideValorDigitado(Valor_, 2, mensagem)) {
        MostreMensagem(mensagem);
        foque(Campo::Valor);
        return false;
    }
    const ::Valor troco = TextoToValor(Valor_);
    if (e.ModoStandAlone && troco > ::Valor()) {
        MostreErro(Utf8("ATENÇÃO\r\rO modo de operação OFF-LINE (STAND ALONE) NÃO permite o lançamento de troco "
                     "inicial na abertura do caixa!"));
        return false;
    }
    const QString hoje = ReturnDataAtual();
    if (DataAbertura_ != hoje) {
        TfrmMyTimerDialog::MostreInformacao(
            Utf8("A data de abertura do caixa está diferente da data atual. O caixa será aberta com a data de HOJE: ") +
            hoje);
        DataAbertura_ = hoje;
        mudou();
    }
    if (!ValideData(DataAbertura_)) {
        foque(Campo::DataAbertura);
        return false;
    }
    if (caixa_ < 0 || funcionario_ < 0) {
        foque(caixa_ < 0 ? Campo::Caixa : Campo::Func);
        return false;
    }
    if (codigo_ == 0 && jaAbertoComMesmasConfiguracoes()) {
        MostreMensagem(Utf8("Já existe um caixa aberto com as mesmas configurações!"));
        foque(Campo::Caixa);
        return false;
    }
    if (!e.ModoStandAlone) {
        if (!cadastrosCaixa().verifiqueAcesso(1, indiceFuncionarioSelecionado())) {
            foque(Campo::Func);
            return false;
        }
        FuncionarioCaixa f;
        if (e.Config.FuncionarioAfericao > 0 &&
            cadastrosCaixa().funcionarioPorIndice(indiceFuncionarioSelecionado(), f) &&
            f.Codigo == e.Config.FuncionarioAfericao) {
            MostreMensagem(Utf8("ATENÇÃO\r\rAcesso NÃO autorizado para usuário definido como aferidor."));
            return false;
        }
    } else {
        return true;
    }
    bool erroSQL = false;
    if (!CaixaLivreNoDia(codigoCaixaSelecionado(), DataToDiaSerial(DataAbertura_), erroSQL)) {
        if (!erroSQL)
            MostreMensagem(Utf8("Este caixa já foi aberto na data de ") + DataAbertura_ +
                           Utf8(" e não poderá ser utilizado novamente!"));
        return false;
    }
    return true;
}

bool AberturaCaixa::graveTurno(const RegCaixaTotal& modelo) {
    EstadoMain& e = frmMain();
    FuncionarioCaixa responsavel;
    if (!cadastrosCaixa().funcionarioPorIndice(modelo.leia<"RESPONSAVEL">(), responsavel)) {
        MostreMensagem(Utf8("Erro ao abrir informações do funcionário responsável pelo caixa!"));
        e.MostrarStatus({});
        MostreMensagem(Utf8("Erro ao salvar informações em disco!"));
        return false;
    }
    RegCaixaTotal turno = modelo;
    turno.grave<"IDCOPIA">(e.IdTerminal);
    turno.grave<"CODIGOPEMU_OPERADOR">(responsavel.CodigoPemu);
    QList<EncerranteInicial> encerrantes;
    if (!e.ModoStandAlone)
        for (const LinhaBico& l : lista_)
            if (l.Marcado && l.CodigoPemu > 0) encerrantes << EncerranteInicial{l.CodigoPemu, l.Encerrante};
    QString erro;
    switch (GraveTurnoComEncerrantes(turno, encerrantes, e.NomeMaquina, &erro)) {
    case ResultadoGravacaoTurno::Gravado: return true;
    case ResultadoGravacaoTurno::ExclusividadePerdida:
        e.MostrarStatus({});
        ObtenhaExclusividadeAbertura(turno.leia<"CAIXA">());  // tells who holds it now
        return false;
    case ResultadoGravacaoTurno::JaAbertoNoDia:
        e.MostrarStatus({});
        MostreMensagem(Utf8("Este caixa já foi aberto na data de ") + turno.leia<"DATA_ABERTURA">() +
                       Utf8(" e não poderá ser utilizado novamente!"));
        return false;
    case ResultadoGravacaoTurno::ErroEncerrantes:
        e.BDLog(erro, false);
        e.MostrarStatus({});
        MostreErro(Utf8("ERRO SQL ao incluir dados dos encerrantes atuais no registro de caixa!"));
        return false;
    case ResultadoGravacaoTurno::ErroGravacao:
        e.BDLog(Utf8("Erro SQL ao incluir novo registro de caixa_total! Entre em contato com o responsável "
                  "informando esta ocorrência!\r") + erro,
                false);
        e.MostrarStatus({});
        MostreMensagem(Utf8("Erro ao salvar informações em disco!"));
        return false;
    }
    return false;
}

void AberturaCaixa::imprimaAbertura(bool primeiroDoDia, ::Valor troco) {
    const EstadoMain& e = frmMain();
    if (primeiroDoDia && e.ModeloECF == 11) {
        AberturaDoDiaECF();
    } else if (configCaixa().ImprimirLeituraXAoAbrirCaixa && e.PortaECF > 0 &&
               (e.ModeloECF == 10 || e.ModeloECF == 7)) {
        if (AberturaDoDiaECF() != 0) LeituraXECF();
    }
    if (configCaixa().GavetaLigadaECF) AcioneGavetaECF();
    if (troco > ::Valor() && !RegistreSuprimentoECF(troco))
        MostreMensagem(Utf8("ATENÇÃO\rErro ao imprimir comprovante de suprimento no valor de R$") + ValorToTexto(troco) +
                       Utf8(" para abertura do caixa. Faça a impressão do mesmo manualmente, utilizando a opção \"F7 - "
                         "Lançamentos de Caixa\" no menu \"Vendas\"."));
}

bool AberturaCaixa::btnSaveClick() {
    EstadoMain& e = frmMain();
    if (!ValideAbertura()) return false;
    if (!e.ModoStandAlone && etapas_->ExigeEstoqueTanquesImplantacao()) {
        MostreMensagem(Utf8("ATENÇÃO\r\rNo momento de implantação do sistema, o PAF-ECF determina que os estoques de "
                         "combustíveis por tanque sejam informados. Por favor, realize um levantamento do estoque e "
                         "informe na tela seguinte os valores atuais. Lembre-se que eles serão utilizados como base "
                         "para o controle do estoque."));
        if (!etapas_->MedicaoTanquesManual()) return false;
    }
    const int32_t caixa = codigoCaixaSelecionado();
    if (!CaixaPermitidoNoTerminal(caixa)) {
        MostreMensagem(Utf8("Acesso não permitido ao caixa selecionado!"));
        return false;
    }
    if (!ObtenhaExclusividadeAbertura(caixa)) {
        foque(Campo::Caixa);
        return false;
    }
    // From here every end releases the flag.
    struct Liberacao {
        int32_t caixa;
        ~Liberacao() { LibereExclusividadeAbertura(caixa); }
    } liberacao{caixa};

    const QString descricao = caixas_[caixa_].Descricao;
    if (configCaixa().MudancaPrecoProgramada && etapas_->PrecoProgramadoNaAbertura(descricao, DataAbertura_)) {
        const int resposta = MostreDialogoMensagem(
            Utf8("ATENÇÃO"), Utf8("Alteração de preços agendada para o caixa selecionado. \rDeseja realizar a atualização agora?"),
            mtConfirmation, 0, mrYes, mbYes | mbNo);
        if (resposta != mrYes || etapas_->AlterePrecoNaAbertura(descricao, DataAbertura_) != 1)
            return false;
    }
    if (codigo_ > 0) {
        // A save that failed after drawing its code keeps the code; nothing of it was stored.
        e.MostrarStatus(Utf8("Atualizando Informações, Aguarde..."));
        ExcluaCaixaTotal(codigo_);
    } else {
        e.MostrarStatus(Utf8("Salvando Informações, Aguarde..."));
    }
    if (!ObtenhaExclusividadeAbertura(caixa)) {
        e.MostrarStatus({});
        foque(Campo::Caixa);
        return false;
    }
    RegCaixaTotal turno;
    turno.grave<"DATA_ABERTURA">(DataAbertura_);
    turno.grave<"HORA_ABERTURA">(ReturnHoraAtual().left(5));
    turno.grave<"CAIXA">(caixa);
    turno.grave<"RESPONSAVEL">(indiceFuncionarioSelecionado());
    DefinaBicosDoTurno(turno, ListaBicosSelecionados());
    const ::Valor troco = TextoToValor(Valor_);
    turno.grave<"VALOR_ABERTURA">(troco);
    if (codigo_ <= 0) {
        codigo_ = NovoCodigoCaixaTotal();
        mudou();
        if (codigo_ <= 0) {  // the program is ending; no shift is stored under 0
            e.MostrarStatus({});
            return false;
        }
    }
    turno.grave<"INDEXFIELD">(codigo_);
    const bool primeiroDoDia = PrimeiroTurnoDoDia(DataAbertura_);
    if (!graveTurno(turno)) return false;

    RegCaixa registro;
    FuncionarioCaixa responsavel;
    if (!LeiaRegCaixa(caixa, registro))
        MostreMensagem(Utf8("Erro ao Ler Informações do Caixa!"));
    else if (!cadastrosCaixa().funcionarioPorIndice(indiceFuncionarioSelecionado(), responsavel))
        MostreMensagem(Utf8("Erro ao Ler Informações do Funcionário Responsável Pelo Caixa!"));
    if (ListaCaixasAbertos* lista = ListaCaixasAbertos::instancia()) lista->CarregueListaCaixasAbertos();

    QList<int32_t> marcados;
    for (const LinhaBico& l : lista_)
        if (l.Marcado) marcados << l.Index;
    GraveBicosDoCaixa(caixa, marcados);
    imprimaAbertura(primeiroDoDia, troco);
    resultado_ = 1;
    e.MostrarStatus({});
    mudou();
    return true;
}
