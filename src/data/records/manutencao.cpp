#include "data/records/manutencao.h"

#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/costuras.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"

namespace {

constexpr int OpcaoTurnos = 10;
constexpr int OpcaoReducoesZ = 22;

}  // namespace

const QList<OpcaoManutencao>& Manutencao::Opcoes() {
    static const QList<OpcaoManutencao> opcoes = {
        {1, QStringLiteral("001. Reconstrução do arquivo de cupons fiscais"),
         QStringLiteral("Este processo só deve ser executado se forem constatados problemas GRAVES no banco de "
                        "dados de cupons fiscais!")},
        {2, QStringLiteral("002. Recriação do índice de data de emissão do cupom fiscal"),
         QStringLiteral("Recriação do arquivo que controla a data de emissão dos cupons fiscais. Deve ser "
                        "utilizado quando a listagem de cupons fiscais emitidos (históricos) estiver sendo "
                        "exibida fora da ordem cronológica ou houver suspeita de arquivo corrompido.")},
        {3, QStringLiteral("003. Recriação dos arquivos de controle de consumo por placa"),
         QStringLiteral("Recriação dos arquivos que controlam todos os registros de consumo por placa, "
                        "possibilitando a visualização do histórico de consumo por placa no cupom fiscal, e "
                        "consequente cálculo da média de consumo do veículo.")},
        {10, QStringLiteral("010. Recriar arquivo de controle de caixas abertos (lista de turnos)"),
         QStringLiteral("Processo para recriação do arquivo que controla todos os turnos abertos no momento. "
                        "Deve ser utilizando quando não se consegue abrir/fechar um turno ou a lista de caixas "
                        "está vazia.")},
        {20, QStringLiteral("020. Recriar índices de clientes"),
         QStringLiteral("Recriar arquivos de controle do cadastro de clientes. Utilizar quando a lista de "
                        "clientes estiver com algum problema visível no momento da listagem ou suspeita de "
                        "arquivo corrompido.")},
        {21, QStringLiteral("021. Recriar índices de produtos"),
         QStringLiteral("Recriar arquivos de controle do cadastro de produtos. Utilizar quando a lista de "
                        "produtos estiver com algum problema visível no momento da listagem ou suspeita de "
                        "arquivo corrompido.")},
        {22, QStringLiteral("022. Recriar índices de reduções Z (arq.magnético)"),
         QStringLiteral("Recriar arquivos de controle do lançamento de reduções Z no arquivo magnético.")},
    };
    return opcoes;
}

QStringList Manutencao::ListaOpcoes() {
    QStringList lista;
    for (const OpcaoManutencao& o : Opcoes())
        lista << AlinheTextoEsquerda(o.titulo, 200) + IntToStrZeros(3, o.codigo) + o.explicacao;
    return lista;
}

void Manutencao::prepare(const QString& usuario, ReparosManutencao reparos) {
    *this = Manutencao();
    reparos_ = std::move(reparos);
    usuario_ = usuario;
    atencao_ = "ATENÇÃO, " + UpperCaseAcentuado(usuario) + '.';
    for (const QString& e : ListaOpcoes()) entradas_ << UpperCaseAcentuado(e);
    selecionada_ = entradas_.isEmpty() ? -1 : 0;
}

QString Manutencao::hint() const { return entradas_.value(selecionada_).mid(203); }

void Manutencao::selecione(int entrada) {
    if (entrada >= 0 && entrada < entradas_.size()) selecionada_ = entrada;
}

void Manutencao::registre(const QString& entrada) const {
    const QString arquivo = caminho(frmMain().PastaLog, QStringLiteral("MANUTENCAO.LOG"));
    anexeLinhas(arquivo, {ReturnDataAtual() + " - " + ReturnHoraAtual() + "  (USUÁRIO: " + usuario_ +
                              ")  (RESPONSÁVEL PEMU: " + nome_ + ')',
                          "    " + entrada});
}

bool Manutencao::processe() {
    if (processando_ || fechado_) return false;
    if (TireEspacos(nome_).size() <= 2) {
        MostreInformacao(QStringLiteral("Entre com o nome do técnico PEMU responsável pelas instruções!"));
        foco_ = 1;
        return false;
    }
    const QString entrada = entradas_.value(selecionada_);
    const int codigo = TextoToInteiro(entrada.mid(200, 3));
    if (codigo <= 0) {
        MostreInformacao(QStringLiteral("Selecione uma opção válida!"));
        return false;
    }
    const ReparoManutencao reparo = reparos_.value(codigo);
    // Nothing runs: nothing goes on record and nothing is said to be finished.
    if (!reparo && codigo == OpcaoReducoesZ) {
        AviseFuncionalidadeAusente(QStringLiteral("Manutenção: recriar índices de reduções Z"));
        return false;
    }
    if (!reparo && codigo != OpcaoTurnos) {
        MostreMensagem(QStringLiteral("ATENÇÃO\r\rEsta rotina de manutenção não está disponível nesta estação."));
        return false;
    }
    // Written first, so that a repair that never ends is still on record.
    registre(entrada);
    processando_ = true;
    if (!reparo) {
        // The open shifts live in the database table now: there is no file to rebuild.
    } else if (codigo == OpcaoReducoesZ) {
        frmMain().ProcessandoAbrir(QStringLiteral("Processando, aguarde..."));
        reparo();
        frmMain().ProcessandoFechar();
    } else {
        reparo();
    }
    processando_ = false;
    foco_ = 0;
    MostreInformacao(QStringLiteral("Processo finalizado!"));
    return true;
}

void Manutencao::cancele() {
    if (!processando_) fechado_ = true;
}
