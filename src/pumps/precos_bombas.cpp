#include "pumps/precos_bombas.h"

#include "common/calendario.h"
#include "common/campos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "pumps/comandos_automacao.h"
#include "registry/arquivos_cadastros.h"
#include "registry/nozzles/bicos.h"
#include "registry/produtos/produtos.h"

#include <algorithm>

namespace {

QString campoPreco(const QString& a, const QString& b) {
    return DelimitadorCampos + a + DelimitadorCampos + DelimitadorCampos + b + DelimitadorCampos;
}

}  // namespace

OpcoesPrecosBombas& opcoesPrecosBombas() {
    static OpcoesPrecosBombas o;
    return o;
}

bool PrecosNasBombas::carregue(bool habilitada) {
    programacaoHabilitada = habilitada;
    bicos.clear();
    QList<RegBico> registros;
    if (!ListeRegistrosBicos(registros)) {
        MostreMensagem(QStringLiteral("Arquivo Principal de Bicos Não Foi Encontrado!"));
        frmMain().MostrarStatus({});
        return false;
    }
    for (const RegBico& b : registros) {
        if (b.leia<"DELETED">()) continue;
        BicoPrecoBomba l;
        l.codigo = IntToStrZeros(3, b.leia<"CodigoVenda">());
        l.descricao = b.leia<"Identificacao">();
        RegProduto p;
        l.preco = ReturnProdutoMain_ByIndex(b.leia<"CodProduto">(), p) ? p.leia<"VENDAFINAL">() : Valor();
        bicos.push_back(l);
    }
    std::stable_sort(bicos.begin(), bicos.end(), [](const auto& a, const auto& b) { return a.codigo < b.codigo; });
    if (bicos.empty()) {
        MostreMensagem(QStringLiteral("Nenhum bico foi cadastrado até o momento!"));
        return false;
    }
    if (!programacaoHabilitada) return true;
    QStringList pendente;
    // Only read: the module keeps its schedule until a save replaces or removes it.
    if (!Qevo_GetProgMudancaPreco(pendente) || pendente.size() <= 2) return true;
    tinhaProgramacao = true;
    programada = true;
    data = pendente[0].trimmed();
    hora = pendente[1].trimmed();
    for (BicoPrecoBomba& b : bicos) b.marcado = false;
    for (int i = 2; i < pendente.size(); ++i) {
        QString linha = pendente[i];
        const int numero = TextoToInteiro(ExtraiaProximoCampo(DelimitadorCampos, linha));
        const QString preco = ExtraiaProximoCampo(DelimitadorCampos, linha);
        for (BicoPrecoBomba& b : bicos)
            if (b.codigo.toInt() == numero && numero > 0) {
                b.marcado = true;
                b.preco = TextoToValor3Dec(preco);
            }
    }
    return true;
}

void PrecosNasBombas::alterne(int linha) {
    if (linha >= 0 && linha < int(bicos.size())) bicos[size_t(linha)].marcado = !bicos[size_t(linha)].marcado;
}

void PrecosNasBombas::marqueTodos(bool marcar) {
    for (BicoPrecoBomba& b : bicos) b.marcado = marcar;
}

void PrecosNasBombas::definaPreco(int linha, const QString& texto) {
    if (!programada || linha < 0 || linha >= int(bicos.size())) return;
    bicos[size_t(linha)].marcado = true;
    bicos[size_t(linha)].preco = TextoToValor3Dec(texto);
}

bool PrecosNasBombas::salve() { return programada ? salveProgramada() : salveImediata(); }

bool PrecosNasBombas::salveProgramada() {
    data = AjusteData(data);
    hora = AjusteHoraDigitada(hora);
    if (!DataValida(data)) {
        MostreInformacao(QStringLiteral("Data inválida!"));
        return false;
    }
    if (!HoraValida(hora)) {
        MostreInformacao(QStringLiteral("Hora inválida!"));
        return false;
    }
    const int32_t dia = DataToDiaSerial(data), hoje = ReturnDiaSerialHoje();
    if (dia < hoje) {
        MostreInformacao(QStringLiteral("Selecione uma data futura para programar a alteração de preços!"));
        return false;
    }
    if (dia == hoje && HoraToMinutos(hora) <= HoraToMinutos(ReturnHoraAtual().left(5))) {
        MostreInformacao(QStringLiteral("Selecione um horário futuro para programar a alteração de preços!"));
        return false;
    }
    QStringList programacao{data, hora};
    for (const BicoPrecoBomba& b : bicos)
        if (b.marcado) programacao << campoPreco(b.codigo, ValorToTextoMilhar(3, b.preco));
    if (programacao.size() <= 2) {
        MostreInformacao(
            QStringLiteral("Nenhum bico de abastecimento foi selecionado para programação de mudança de preços!"));
        return false;
    }
    if (!Qevo_SetProgMudancaPreco(programacao)) {
        MostreErro(QStringLiteral("Erro ao enviar programação!"));
        return false;
    }
    MostreInformacao(QStringLiteral("Programação para mudança automática de preços registrada com sucesso!"));
    return true;
}

bool PrecosNasBombas::salveImediata() {
    EstadoMain& e = frmMain();
    if (!e.Config.LeituraBombasAtiva) {
        MostreErro(QStringLiteral("Módulo de automação INATIVO!"));
        return false;
    }
    const int n = int(std::count_if(bicos.begin(), bicos.end(), [](const auto& b) { return b.marcado; }));
    if (n == 0) {
        MostreInformacao(
            QStringLiteral("Selecione com a barra de espaço os bicos que terão os preços reajustados nas bombas!"));
        return false;
    }
    EmitaBipe();
    const QString pergunta = n == 1 ? QStringLiteral("Confirma alteração de preço do bico selecionado?")
                                    : QStringLiteral("Confirma alteração de preço dos ") + QString::number(n) +
                                          QStringLiteral(" bicos selecionados?");
    if (TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO"), pergunta, bdSim | bdNao, mrYes, 0, 0, 0) != mrYes)
        return false;
    e.ProcessandoAbrir(QStringLiteral("Processando, aguarde..."));
    QStringList falhas;
    for (size_t i = 0; i < bicos.size(); ++i) {
        const BicoPrecoBomba& b = bicos[i];
        if (b.marcado) {
            e.ProcessandoAbrir(QStringLiteral("Alterando preço de venda do bico ") + b.codigo + QStringLiteral(" para R$ ") +
                               ValorToTextoMilhar(3, b.preco) + QStringLiteral(", aguarde..."));
            if (!Qevo_SetPreco(b.codigo.toInt(), 0, b.preco)) {
                falhas << QString::number(b.codigo.toInt());
                EmitaBipe();
                if (TfrmMyTimerDialog::MostreDialogo(
                        QStringLiteral("ATENÇÃO"),
                        QStringLiteral("Deseja continuar o processo de alteração do preço de venda dos bicos restantes?"),
                        bdSim | bdNao, mrYes, 0, 5, mrYes) != mrYes) {
                    e.ProcessandoFechar();
                    return false;
                }
            }
        }
        e.ProcessandoProgresso(int((i + 1) * 100 / bicos.size()));
    }
    e.ProcessandoFechar();
    // The prices chosen now supersede a schedule the module still held.
    if (tinhaProgramacao && Qevo_DeleteProgMudancaPreco()) tinhaProgramacao = false;
    if (falhas.isEmpty()) {
        MostreInformacao(QStringLiteral("Processo de atualização de preços concluído!"));
    } else if (falhas.size() == 1) {
        TfrmMyTimerDialog::MostreAtencao(QStringLiteral("O processo de atualização de preços no bico ") + falhas[0] +
                      QStringLiteral(", NÃO foi concluído corretamente! Verifique o bico e refaça o processo se "
                                     "necessário!"));
    } else {
        TfrmMyTimerDialog::MostreAtencao(QStringLiteral("O processo de atualização de preços nos bicos ") + falhas.join(QStringLiteral(", ")) +
                      QStringLiteral(", NÃO foi concluído corretamente! Verifique os bicos e refaça o processo se "
                                     "necessário!"));
    }
    return true;
}

std::vector<BicoVariosPrecos> ListeBicosVariosPrecos() {
    std::vector<BicoVariosPrecos> r;
    std::vector<RegPrecoBico> precos;
    const FimVarredura fim = VarraArquivo<LayoutPrecoBico>(ArquivoDados(QStringLiteral("PPBICO.DAT")),
                                                           [&](const RegPrecoBico& p, int64_t) {
                                                               precos.push_back(p);
                                                               return false;
                                                           });
    if (fim == FimVarredura::SemArquivo) return r;
    QList<RegBico> bicos;
    ListeRegistrosBicos(bicos);
    for (const RegBico& b : bicos) {
        RegProduto p;
        if (!ReturnProdutoMain_ByIndex(b.leia<"CodProduto">(), p)) continue;
        BicoVariosPrecos v;
        v.codigoVenda = b.leia<"CodigoVenda">();
        v.descricao = b.leia<"Identificacao">();
        v.precoPadrao = p.leia<"VENDAFINAL">();
        v.codigoPemu = b.leia<"CodigoPemu">();
        for (const RegPrecoBico& pp : precos)
            if (pp.leia<"CodigoPemuBico">() == v.codigoPemu) v.precos.push_back({pp.leia<"Descricao">(), pp.leia<"Preco">()});
        if (!v.precos.empty()) r.push_back(v);
    }
    return r;
}

bool AltereMultiploPrecoBico(int32_t codigoVenda, Valor preco) {
    if (preco <= Valor()) {
        MostreInformacao(QStringLiteral("Selecione um valor válido!"));
        return false;
    }
    EstadoMain& e = frmMain();
    const QString numero = IntToStrZeros(2, codigoVenda);
    const QString texto = ValorToTextoMilhar(3, preco);
    e.ProcessandoAbrirSemBarra(QStringLiteral("Alterando preço de venda do bico ") + numero + QStringLiteral(" para R$ ") +
                               texto + QStringLiteral(", aguarde..."));
    const bool ok = Qevo_SetPreco(codigoVenda, 0, preco);
    e.ProcessandoFechar();
    if (!ok) {
        MostreMensagem(QStringLiteral("ATENÇÃO\r\rNão foi possível alterar o preço de venda do bico ") + numero +
                       QStringLiteral(".\rVerifique se o mesmo está no gancho e tente novamente."));
        return false;
    }
    MostreInformacao(QStringLiteral("Preço do bico ") + numero + QStringLiteral(" alterado com sucesso para ") + texto + '.');
    return true;
}

bool TelaMultiplosPrecos::carregue() {
    bicos = ListeBicosVariosPrecos();
    escolhido = -1;
    return !bicos.empty();
}

bool TelaMultiplosPrecos::escolhaBico(int linha) {
    if (linha < 0 || linha >= int(bicos.size()) || bicos[size_t(linha)].codigoPemu <= 0) return false;
    escolhido = linha;
    return true;
}

bool TelaMultiplosPrecos::escolhaPreco(int linha) {
    if (!painelVisivel()) return false;
    const BicoVariosPrecos& b = bicos[size_t(escolhido)];
    const Valor preco = linha >= 0 && linha < int(b.precos.size()) ? b.precos[size_t(linha)].preco : Valor();
    return AltereMultiploPrecoBico(b.codigoVenda, preco);
}

bool TelaMultiplosPrecos::retorne() {
    if (!painelVisivel()) return false;
    escolhido = -1;
    return true;
}
